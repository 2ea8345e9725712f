#pragma once
// A recording played back on the real scenes: the recording is read and
// checked, a game session is built on the services given and prepared as the
// recorded one was (seed, screen, store), the recorded scene is loaded, and
// the frames are played one by one by a FramePlayer whose recorded script
// actions run as the script ran them. The headless and the windowed replay
// both drive one of these; it also says how the replay went, in the words
// and exit codes the command line promises:
//   replay: N checkpoints match   exit 0
//   replay: differs at frame F    exit 1 (also when a recorded action failed)
// and exit 2 after a damaged or unreadable recording, whatever played of it.

#include <cstdint>
#include <memory>
#include <string>

#include "app/shared/GameScript.hpp"
#include "app/shared/ScriptRunner.hpp"
#include "platform/replay/FramePlayer.hpp"
#include "platform/replay/RecordingReader.hpp"

namespace ff {

class GameSession;
class RecordingLog;
class RecordingAnalytics;

class ReplaySession {
  public:
    explicit ReplaySession(const std::string& path);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    const RecordingReader& Reader() const { return reader_; }
    // Writes to stderr what is wrong with the recording (a cut-off tail, damage)
    // and a note when another build made it. False when nothing can be played.
    bool ReportFile() const;
    // One line about the recording: mode, scene, build, frames and seconds.
    std::string Summary() const;

    // Builds the session and loads the recorded scene. `log` and
    // `analytics` are the services' recorded ones (for dumps), if any.
    bool Start(WorldServices services, const RecordingLog* log, const RecordingAnalytics* analytics,
               std::string& error);
    GameSession& Session() { return *session_; }
    FramePlayer& Player() { return *player_; }

    // Writes the state now as the script dump's JSON.
    bool WriteDump(const std::string& file, std::string& error);
    std::string ResultLine() const;
    int ExitCode() const;

  private:
    bool RunAction(const std::string& text, std::string& error);

    std::string path_;
    RecordingReader reader_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<FramePlayer> player_;
    GameScript actionsScript_;  // names the recording in the actions' messages
    ScriptRunSetup setup_;
};

}  // namespace ff
