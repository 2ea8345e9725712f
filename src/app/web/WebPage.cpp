/*
 * Carries text between C++ and the page's JavaScript through small EM_JS functions. Outgoing text
 * is passed as a pointer and turned into a JavaScript string during the call, so the caller's
 * string need not outlive it. Calls to window.fistfightShell are skipped when the page has none;
 * failure and end messages still reach the console then.
 */
#include "app/web/WebPage.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// clang-format off
EM_JS(char*, ff_page_query, (), {
    const query = window.location.search || "";
    const size = lengthBytesUTF8(query) + 1;
    const copy = _malloc(size);
    stringToUTF8(query, copy, size);
    return copy;
});
// clang-format on

// clang-format off
EM_JS(void, ff_page_notice, (const char* text), {
    const message = UTF8ToString(text);
    if (window.fistfightShell) window.fistfightShell.notice(message);
});
// clang-format on

// clang-format off
EM_JS(void, ff_page_failure, (const char* text), {
    const message = UTF8ToString(text);
    console.error("fistfight: " + message);
    if (window.fistfightShell) window.fistfightShell.fail(message);
});
// clang-format on

// clang-format off
EM_JS(void, ff_page_ended, (const char* text), {
    const message = UTF8ToString(text);
    console.info("fistfight: " + message);
    if (window.fistfightShell) window.fistfightShell.ended(message);
});
// clang-format on

// clang-format off
EM_JS(void, ff_page_first_frame, (), {
    performance.mark("fistfight-first-frame");
    if (window.fistfightShell) window.fistfightShell.firstFrame();
});
// clang-format on

// clang-format off
EM_JS(void, ff_page_mark, (const char* name), {
    performance.mark("fistfight-" + UTF8ToString(name));
});
// clang-format on

}  // namespace

namespace ff {

std::string PageQuery() {
    // The JavaScript side allocated this buffer with _malloc, so free must release it, after the
    // returned string has taken its own copy.
    const std::unique_ptr<char, decltype(&std::free)> query(ff_page_query(), &std::free);
    return query ? std::string(query.get()) : std::string();
}

// Without the shell object the text is dropped, with no console line in its place.
void ShowPageNotice(const std::string& text) {
    ff_page_notice(text.c_str());
}

void ShowPageFailure(const std::string& text) {
    ff_page_failure(text.c_str());
}

void ShowPageEnded(const std::string& text) {
    ff_page_ended(text.c_str());
}

void MarkPage(const char* name) {
    ff_page_mark(name);
}

// The performance mark is set before the shell is called, so the shell's own work does not delay
// it.
void MarkFirstFrame() {
    ff_page_first_frame();
}

}  // namespace ff
