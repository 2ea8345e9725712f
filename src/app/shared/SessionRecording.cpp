/*
 * Decides whether a session gets a recording and ties that recording's life to one object.
 * StartSessionRecording picks the file and size limit, Start builds the header and the recorder,
 * the constructor gives the file's path to the crash report, and the destructor finishes the file.
 * The recorder works on the session's world, so the object should be destroyed while that session
 * still exists.
 */
#include "app/shared/SessionRecording.hpp"

#include <ctime>

#include "app/shared/BuildName.hpp"
#include "app/shared/CrashReport.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/RecordingFolder.hpp"
#include "platform/replay/RecordingWriter.hpp"

namespace ff {

std::unique_ptr<SessionRecording> SessionRecording::Start(GameSession& session, const std::string& path,
                                                          std::string_view mode, std::string_view scene,
                                                          uint64_t sizeLimit, std::string& error) {
    World& world = session.GetWorld();
    RecordingHeader header = RecordingHeaderOf(world);
    header.gameVersion = FF_GAME_VERSION;
    header.mode = mode;
    header.scene = scene;
    header.startedAt = static_cast<int64_t>(std::time(nullptr));
    // The header is complete before the file is created, as Create takes it along with the path.
    auto writer = RecordingWriter::Create(path, header, error);
    if (!writer) return nullptr;
    return std::make_unique<SessionRecording>(
        std::make_unique<FrameRecorder>(world, std::move(writer), sizeLimit));
}

SessionRecording::SessionRecording(std::unique_ptr<FrameRecorder> recorder) : recorder_(std::move(recorder)) {
    SetCrashRecording(recorder_->Path());
}

SessionRecording::~SessionRecording() {
    recorder_->Finish();
    // A crash after this (while the game shuts down) still replays whole.
}

std::unique_ptr<SessionRecording> StartSessionRecording(GameSession& session, const AppOptions& options,
                                                        std::string_view mode, std::string_view scene,
                                                        const std::string& dataFolder, std::string& error) {
    // A file named on the command line comes first: it is recorded in every mode, whatever the
    // stored setting says, with 0 as its size limit, and a failure reaches the caller through
    // `error`.
    if (!options.record.empty())
        return SessionRecording::Start(session, options.record, mode, scene, 0, error);
    if (mode != "window" || dataFolder.empty()) return nullptr;
    ProgressStore& store = session.GetWorld().GetStore();
    bool on = true;
    // `on` starts true and changes only when the key turns up, so a store without it records; any
    // value but 0 also means on.
    store.ForEachValue([&on](std::string_view key, int32_t value) {
        if (key == kRecordSessionsKey) on = value != 0;
    });
    if (!on) return nullptr;
    Log& log = session.GetWorld().GetLog();
    // Failures from here on go into `why` and the log, leaving `error` untouched, so the caller
    // can tell a null that stops nothing from a failed --record.
    std::string why;
    const std::string path = NextSessionRecording(dataFolder, kKeptSessionRecordings, why);
    std::unique_ptr<SessionRecording> recording =
        path.empty() ? nullptr
                     : SessionRecording::Start(session, path, mode, scene, kSessionRecordingSizeLimit, why);
    if (!recording) log.Error("This session is not recorded: " + why);
    return recording;
}

}  // namespace ff
