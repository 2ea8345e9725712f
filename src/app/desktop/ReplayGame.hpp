#pragma once
// Replays without a window: --replay FILE --headless plays every frame of the
// recording as fast as the machine goes (or up to --until-frame), writes the
// --dump if asked, and prints the result line last. --replay FILE --to-script
// OUT writes the recording as a script instead.

#include "app/shared/AppOptions.hpp"

namespace ff {

// 0 every checkpoint matched, 1 a difference (or a failed action), 2 a bad recording or argument.
int RunHeadlessReplay(const AppOptions& options);
int RunRecordingToScript(const AppOptions& options);

}  // namespace ff
