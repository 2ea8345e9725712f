#pragma once
// The game in a window: the SDL window with its GL context, the GL renderer
// and a session on the played services, run by one of three loops:
//   play        real time (long stalls capped), vsync; the world pauses when
//               the window is minimised or loses focus and on Escape (the
//               back key: on the pause screen it quits); a paused world is
//               drawn between waits for input, a minimised one not at all;
//               F11 toggles fullscreen, F3 the frames-per-second label
//               (--show-fps)
//   screenshot  --frames N at a fixed step, then the PNG, then exit
//   bench       --bench-frames N at a fixed step after a warm-up, then the
//               costs as name: value lines
// FF_TEST_INPUT may name a file of SDL events to push at given frames, with
// screenshots and the quit (see platform/window/sdl/SdlTestInput.hpp); its
// frames and seconds are the loop's own, paused frames included.

#include "app/shared/AppOptions.hpp"

namespace ff {

// The process exit code: 0 done, 1 something failed, 2 a bad argument.
int RunWindowedGame(const AppOptions& options);

}  // namespace ff
