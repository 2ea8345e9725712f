#pragma once
// The services of the desktop game and of its scripted runs.
//   Played: log lines to stderr; progress in SQLite in --data-dir or the
//   per-user folder (in memory, with a log line, when that fails); analytics
//   as JSON lines beside it; sound on the SDL device, or the silent mixer
//   with --mute or without a device.
//   Scripted: recorded log (echoed) and analytics, the silent mixer, progress
//   in memory unless --data-dir names a folder.

#include "app/shared/AppOptions.hpp"
#include "platform/scene/World.hpp"

namespace ff {

class MixerAudio;
class RecordingLog;
class RecordingAnalytics;

struct DesktopServices {
    WorldServices services;
    MixerAudio* silentMixer = nullptr;  // advance it with the frames when set
    RecordingLog* recordedLog = nullptr;
    RecordingAnalytics* recordedAnalytics = nullptr;
    std::string dataFolder;  // played: where progress, analytics and session recordings live (empty: none)
};

DesktopServices MakePlayedServices(const AppOptions& options);
DesktopServices MakeScriptedServices(const AppOptions& options);
// Replays never touch a data folder: progress in memory (filled from the
// recording), log and analytics recorded; sound on the device in the window
// unless --mute, silent headless.
DesktopServices MakeReplayServices(const AppOptions& options);

}  // namespace ff
