#pragma once
// What the game tells the page around it (src/app/web/shell.html): the
// query string it was opened with, a notice to show the player, a failure
// that stops the page, the end of the game (the player quit), and the moment the first frame was drawn (the
// loading bar goes, and performance.mark("fistfight-first-frame") is set).
// MarkPage sets a performance.mark("fistfight-NAME") for the start-up's
// split (tests/web/bench.mjs reads them).

#include <string>

namespace ff {

std::string PageQuery();
void ShowPageNotice(const std::string& text);
void ShowPageFailure(const std::string& text);
void ShowPageEnded(const std::string& text);
void MarkFirstFrame();
void MarkPage(const char* name);

}  // namespace ff
