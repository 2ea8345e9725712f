/*
 * Plays a recording back and puts the result into words and an exit code. The reader is filled on
 * construction, so the report and the summary work before Start; the world and the frame player
 * exist only after it. Actions stored as text in the recording come back through RunAction, which
 * parses them and runs them with the same code as a script's actions.
 */
#include "app/shared/ReplaySession.hpp"

#include <cstdio>
#include <fstream>

#include "app/shared/BuildName.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/WorldDump.hpp"

namespace ff {

ReplaySession::ReplaySession(const std::string& path) : path_(path), reader_(RecordingReader::Load(path)) {
    actionsScript_.file = path;
}

ReplaySession::~ReplaySession() = default;

bool ReplaySession::ReportFile() const {
    if (!reader_.Problem().empty()) std::fprintf(stderr, "fistfight: %s\n", reader_.Problem().c_str());
    // Only an unreadable file stops here. A damaged one is reported above and still returns true,
    // so that its frames can be played.
    if (reader_.GetStatus() == RecordingReader::Status::Unreadable) return false;
    if (reader_.Header().gameVersion != FF_GAME_VERSION)
        std::fprintf(stderr,
                     "fistfight: %s was recorded by build %s and this is build %s: it may play differently\n",
                     path_.c_str(), reader_.Header().gameVersion.c_str(), FF_GAME_VERSION);
    return true;
}

std::string ReplaySession::Summary() const {
    double seconds = 0.0;
    int64_t micros = 0;
    RecordedFrame frame;
    // The totals are not stored, so every frame is read. Game time adds up the frame seconds and
    // clock time the microseconds: 2500000 of them print as 2.5 s. The hash at the recording's end
    // counts as one more checkpoint.
    for (int64_t n = 1; n <= reader_.FrameCount(); ++n) {
        reader_.ReadFrame(n, frame);
        seconds += frame.seconds;
        micros += frame.realMicros;
    }
    const RecordingHeader& h = reader_.Header();
    char text[512];
    std::snprintf(
        text, sizeof text,
        "replay: %s: %s session of scene %s by build %s, %lld frames, %.1f s of game (%.1f s on the "
        "clock), %d checkpoints",
        path_.c_str(), h.mode.c_str(), h.scene.c_str(), h.gameVersion.c_str(),
        static_cast<long long>(reader_.FrameCount()), seconds, static_cast<double>(micros) / 1e6,
        reader_.CheckpointCount() + (reader_.End() ? 1 : 0));
    return text;
}

bool ReplaySession::Start(WorldServices services, const RecordingLog* log,
                          const RecordingAnalytics* analytics, std::string& error) {
    const RecordingHeader& header = reader_.Header();
    // The order matters: the seed goes in before the world is built from the services, the world
    // is prepared before the scene loads into it, and the dump services are in place before an
    // action can ask for them. The player's callback holds `this`, which is one reason a
    // ReplaySession must not be copied.
    services.randomSeed = header.seed;
    session_ = std::make_unique<GameSession>(std::move(services), header.screen);
    PrepareWorldForReplay(session_->GetWorld(), header);
    setup_.log = log;
    setup_.analytics = analytics;
    player_ = std::make_unique<FramePlayer>(
        session_->GetWorld(), reader_,
        [this](const std::string& text, std::string& why) { return RunAction(text, why); });
    return session_->StartScene(header.scene, error);
}

bool ReplaySession::RunAction(const std::string& text, std::string& error) {
    Json item;
    if (!ParseJsonText(text, path_, item, error)) return false;
    GameScript one;
    // The script parser takes a list, so the single action is wrapped in one. Its frame number
    // does not delay it: RunScriptAction runs it at once.
    if (!ParseGameScript(Json::array({item}), path_, setup_.fps, &session_->GetWorld().Scenes(), one, error))
        return false;
    return RunScriptAction(*session_, actionsScript_, one.actions[0], setup_, error) ==
           ScriptOutcome::Finished;
}

bool ReplaySession::WriteDump(const std::string& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << DumpWorld(session_->GetWorld(), setup_.log, setup_.analytics).dump(2) << "\n";
    if (out) return true;
    error = "cannot write the dump to \"" + file + "\"";
    return false;
}

std::string ReplaySession::ResultLine() const {
    // A difference is told instead of the number of matches. Before Start there is no player, and
    // the line reports 0 matches.
    if (player_ && player_->DiffersAt() != 0)
        return "replay: differs at frame " + std::to_string(player_->DiffersAt());
    // Always this wording: scripts and tests read the line.
    return "replay: " + std::to_string(player_ ? player_->CheckpointsMatched() : 0) + " checkpoints match";
}

int ReplaySession::ExitCode() const {
    if (player_ && (player_->DiffersAt() != 0 || !player_->Error().empty())) return 1;
    const RecordingReader::Status status = reader_.GetStatus();
    if (status == RecordingReader::Status::Damaged || status == RecordingReader::Status::Unreadable) return 2;
    return 0;
}

}  // namespace ff
