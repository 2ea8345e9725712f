// A static server for the page in build/web: sends a file's precompressed
// .br or .gz copy when the browser accepts it (with Content-Encoding), the
// plain file otherwise, and nothing outside the folder.
//   node scripts/web/serve.mjs [--root DIR] [--host HOST] [--port PORT]
// Also imported by the browser tests: startServer({root, host, port}).

import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

async function isFile(file) {
  try {
    return (await fs.stat(file)).isFile();
  } catch {
    return false;
  }
}

export function startServer({ root, host = '127.0.0.1', port = 8080 }) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, 'http://page');
      let name = decodeURIComponent(url.pathname);
      if (name.endsWith('/')) name += 'index.html';
      const file = path.resolve(base, '.' + name);
      if (file !== base && !file.startsWith(base + path.sep)) {
        response.writeHead(403).end('forbidden');
        return;
      }
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      if (!(await isFile(file))) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const accepted = String(request.headers['accept-encoding'] || '');
      let sent = file;
      let encoding = null;
      for (const [token, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (new RegExp(`\\b${token}\\b`).test(accepted) && (await isFile(file + suffix))) {
          sent = file + suffix;
          encoding = token;
          break;
        }
      }
      const body = await fs.readFile(sent);
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(500, { 'Content-Type': 'text/plain' }).end(String(error));
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function option(args, name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const here = path.dirname(fileURLToPath(import.meta.url));
  const root = option(args, '--root', path.join(here, '..', '..', 'build', 'web'));
  const host = option(args, '--host', '127.0.0.1');
  const port = Number(option(args, '--port', '8080'));
  startServer({ root, host, port }).then((server) => {
    const shown = host === '0.0.0.0' || host === '::' ? 'this machine\'s address' : host;
    console.log(`Serving ${path.resolve(root)} at http://${host.includes(':') ? `[${host}]` : host}:${server.address().port}/` +
      (shown !== host ? ` (from other devices: http://<${shown}>:${server.address().port}/)` : ''));
    console.log('Press Ctrl+C to stop.');
  }, (error) => {
    console.error(`serve.mjs: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  });
}
