#!/usr/bin/env python3
"""Writes a C++ unit that builds files into the program (see
src/platform/data/EmbeddedFiles.hpp):

    EmbedFiles.py OUTPUT.cpp [--compact-json] PATH=FILE [PATH=FILE ...]
    EmbedFiles.py OUTPUT.cpp --tree PREFIX=FOLDER ...   every file under FOLDER, as PREFIX/<relative path>

PATH is the absolute '/'-separated name the program asks for. With
--compact-json, .json files go in without their comments and the white space
between tokens (the same document in about three quarters of the bytes: less
to download and to read at start). The output is rewritten only when it
changes."""

import os
import sys

PRINTABLE = {b for b in range(0x20, 0x7F)} - {ord('"'), ord('\\'), ord('?')}
ESCAPES = {ord('"'): '\\"', ord('\\'): '\\\\', ord('\n'): '\\n'}


def literal_lines(data, width=100):
    line = []
    length = 0
    for b in data:
        piece = chr(b) if b in PRINTABLE else ESCAPES.get(b) or '\\%03o' % b
        line.append(piece)
        length += len(piece)
        if length >= width:
            yield '"' + ''.join(line) + '"'
            line, length = [], 0
    if line or not data:
        yield '"' + ''.join(line) + '"'


def compact_json(text):
    """The document without // and /* */ comments or white space outside strings."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif c in ' \t\r\n':
            i += 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def collect(args):
    files = []
    tree = False
    for arg in args:
        if arg == '--compact-json':
            continue
        if arg == '--tree':
            tree = True
            continue
        name, _, source = arg.partition('=')
        if not name.startswith('/') or not source:
            sys.exit(f'EmbedFiles.py: "{arg}" is not PATH=FILE with an absolute PATH')
        if tree:
            for folder, dirs, names in os.walk(source):
                dirs.sort()
                for leaf in sorted(names):
                    full = os.path.join(folder, leaf)
                    relative = os.path.relpath(full, source).replace(os.sep, '/')
                    files.append((name.rstrip('/') + '/' + relative, full))
            tree = False
        else:
            files.append((name, source))
    return sorted(files)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    output = sys.argv[1]
    files = collect(sys.argv[2:])
    compact = '--compact-json' in sys.argv[2:]
    seen = set()
    out = ['// Generated at build time by cmake/EmbedFiles.py: the files this program carries.',
           '#include "platform/data/EmbeddedFiles.hpp"', '', 'namespace {', '']
    for index, (name, source) in enumerate(files):
        if name in seen:
            sys.exit(f'EmbedFiles.py: {name} given twice')
        seen.add(name)
        with open(source, 'rb') as f:
            data = f.read()
        if compact and name.endswith('.json'):
            data = compact_json(data.decode('utf-8')).encode('utf-8')
        out.append(f'// {name}')
        out.append(f'alignas(16) constexpr char kFile{index}[] =')
        out.extend('    ' + line for line in literal_lines(data))
        out[-1] += ';'
    out.append('')
    out.append('constexpr ff::EmbeddedFile kFiles[] = {')
    for index, (name, _) in enumerate(files):
        out.append(f'    {{"{name}", {{kFile{index}, sizeof kFile{index} - 1}}}},')
    out.append('};')
    out.append('')
    out.append('const ff::EmbeddedFilesRegistration kRegistration(kFiles);')
    out.append('')
    out.append('}  // namespace')
    text = '\n'.join(out) + '\n'
    try:
        with open(output, encoding='ascii') as f:
            if f.read() == text:
                return
    except OSError:
        pass
    partial = output + '.partial'
    with open(partial, 'w', encoding='ascii') as f:
        f.write(text)
    os.replace(partial, output)


if __name__ == '__main__':
    main()
