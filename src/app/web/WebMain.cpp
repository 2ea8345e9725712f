// fistfight in a browser page: reads the page's query, starts the game and
// hands its frames to the browser. The page's script reaches the game through
// window.fistfight (status() and dump(), parsed JSON), for tests and tools.

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/web/WebGame.hpp"
#include "app/web/WebOptions.hpp"
#include "app/web/WebPage.hpp"

namespace {

std::unique_ptr<ff::WebGame> game;
std::string answer;  // the text the last query returned, alive until the next

void Frame(void*) {
    if (game->Frame()) return;
    // The pause screen's quit: a page cannot close itself, so the game ends
    // here (its sound and context go) and the page says how to play again.
    emscripten_cancel_main_loop();
    game.reset();
    ff::ShowPageEnded("The game has ended. Reload the page to play again.");
}

// clang-format off
EM_JS(void, ff_expose_queries, (), {
    window.fistfight = {status : function(){return JSON.parse(UTF8ToString(_ff_web_status())); },
        dump : function() {
    return JSON.parse(UTF8ToString(_ff_web_dump())); },
};
});
// clang-format on

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* ff_web_status() {
    answer = game ? game->Status() : "{}";
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* ff_web_dump() {
    answer = game ? game->Dump() : "{}";
    return answer.c_str();
}
}

int main() {
    ff::MarkPage("main");
    ff::WebOptions options;
    std::string error;
    if (!ff::ParseWebQuery(ff::PageQuery(), options, error)) {
        ff::ShowPageFailure(error);
        return 2;
    }
    game = ff::WebGame::Start(options, error);
    if (!game) {
        ff::ShowPageFailure(error);
        return 1;
    }
    ff_expose_queries();
    // One frame per animation frame; main returns and the page lives on.
    emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
    return 0;
}
