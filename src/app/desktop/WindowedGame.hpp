#pragma once
// The game in a window: the SDL window with its GL context, the GL renderer
// and a session on the played services, run by one of three loops:
//   play        real time (long stalls capped), vsync; paused while the window
//               is minimised or has lost focus; Escape quits, F11 toggles
//               fullscreen, F3 the frames-per-second label (--show-fps)
//   screenshot  --frames N at a fixed step, then the PNG, then exit
//   bench       --bench-frames N at a fixed step after a warm-up, then the
//               costs as name: value lines
// FF_TEST_INPUT may name a file of SDL events to push at given frames, with
// screenshots and the quit (see platform/window/sdl/SdlTestInput.hpp).

#include "app/shared/AppOptions.hpp"

namespace ff {

// The process exit code: 0 done, 1 something failed, 2 a bad argument.
int RunWindowedGame(const AppOptions& options);

}  // namespace ff
