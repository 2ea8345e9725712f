#pragma once
// A recording shown in the window as it was played: the recorded scene on a
// window of the recorded size, the frames at their recorded seconds times
// the speed (--speed, Up and Down halve and double it between 0.25 and 8),
// Space pausing, Right stepping a paused replay one frame, H hiding the
// caption that says where the replay stands, Escape ending it.
// --until-frame N pauses at frame N. The viewer's own clicks and keys never
// reach the game. The window closes when the recording ends or its state
// first differs; the result line comes last, as in a headless replay.
// FF_TEST_INPUT works as in the game (screenshots after replayed frames).

#include "app/shared/AppOptions.hpp"

namespace ff {

int RunWindowedReplay(const AppOptions& options);

}  // namespace ff
