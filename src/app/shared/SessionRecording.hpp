#pragma once
// The recording of one running session: the world's frames go to a file
// (see platform/replay/RecordingFormat.hpp) from just before its first scene
// loads until the session closes, when the end record with the final state
// hash is written. While it runs the crash report names the file.
//
// Which sessions are recorded: every mode records into --record FILE; a
// session played in the window without it records into the data folder's
// recent sessions (RecordingFolder.hpp) unless the store's "RecordSessions"
// setting is 0.

#include <memory>
#include <string>
#include <string_view>

#include "app/shared/AppOptions.hpp"
#include "platform/replay/FrameRecorder.hpp"

namespace ff {

class GameSession;

// The store key of the setting; absent means on.
inline constexpr std::string_view kRecordSessionsKey = "RecordSessions";

class SessionRecording {
  public:
    // Starts recording the session's world into `path`; call it before the
    // first scene loads. `mode` and `scene` go into the header.
    static std::unique_ptr<SessionRecording> Start(GameSession& session, const std::string& path,
                                                   std::string_view mode, std::string_view scene,
                                                   uint64_t sizeLimit, std::string& error);
    explicit SessionRecording(std::unique_ptr<FrameRecorder> recorder);
    ~SessionRecording();
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    FrameRecorder& Recorder() { return *recorder_; }
    const std::string& Path() const { return recorder_->Path(); }

  private:
    std::unique_ptr<FrameRecorder> recorder_;
};

// The recording a session of `mode` ("window", "screenshot", "bench",
// "script") that opens `scene` gets: --record FILE, or for a played window session the next of
// the data folder's recent sessions. Null when there is none; `error` is set
// only when --record FILE cannot be written (a recent session that cannot be
// is a log line, and the game plays on).
std::unique_ptr<SessionRecording> StartSessionRecording(GameSession& session, const AppOptions& options,
                                                        std::string_view mode, std::string_view scene,
                                                        const std::string& dataFolder, std::string& error);

}  // namespace ff
