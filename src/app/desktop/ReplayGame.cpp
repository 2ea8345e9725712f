/*
 * Plays a recording without a window, or turns it into an editable script. Both paths open the
 * recording through a ReplaySession and return 2 if its file report fails. The headless run steps
 * the player until it finishes, fails or reaches the frame asked for, then writes the dump if one
 * is wanted and prints the result line. The script path plays nothing: it converts what the reader
 * holds and writes it out.
 */
#include "app/desktop/ReplayGame.hpp"

#include <cstdio>
#include <fstream>

#include "app/desktop/DesktopServices.hpp"
#include "app/shared/FailRun.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/RecordingScript.hpp"
#include "app/shared/ReplaySession.hpp"
#include "platform/audio/MixerAudio.hpp"

namespace ff {

int RunHeadlessReplay(const AppOptions& options) {
    ReplaySession replay(options.replay);
    if (!replay.ReportFile()) return 2;
    std::printf("%s\n", replay.Summary().c_str());
    DesktopServices services = MakeReplayServices(options);
    // Null when sound goes elsewhere; copied out before the services are moved into the replay.
    MixerAudio* mixer = services.silentMixer;
    std::string error;
    if (!replay.Start(std::move(services.services), services.recordedLog, services.recordedAnalytics, error))
        return FailRun(1, error);
    FramePlayer& player = replay.Player();
    FramePlayer::Result result = FramePlayer::Result::Played;
    while (result == FramePlayer::Result::Played) {
        // Zero means no limit. With untilFrame 100 the loop stops once 100 frames have been
        // played, before the next step.
        if (options.untilFrame > 0 && player.FramesPlayed() >= options.untilFrame) break;
        // Read before Step, which moves the player on; the mixer must advance by the length of the
        // frame just played.
        const float seconds = player.NextFrameSeconds();
        result = player.Step();
        if (mixer) mixer->Advance(seconds);
    }
    // A failed playback does not return here, so the dump and the result line still show how far
    // it got.
    if (result == FramePlayer::Result::Failed) FailRun(1, options.replay + ": " + player.Error());
    // Asking for 500 frames of a 300-frame recording prints this message but leaves the exit code
    // as it is.
    if (options.untilFrame > player.FramesPlayed())
        std::fprintf(stderr, "fistfight: %s has %lld frames to play, not %lld\n", options.replay.c_str(),
                     static_cast<long long>(player.FramesPlayed()),
                     static_cast<long long>(options.untilFrame));
    if (!options.dump.empty() && !replay.WriteDump(options.dump, error)) FailRun(1, error);
    std::printf("%s\n", replay.ResultLine().c_str());
    std::fflush(stdout);
    // A dump that could not be written leaves its text in error and turns the exit code into 1.
    return error.empty() ? replay.ExitCode() : 1;
}

int RunRecordingToScript(const AppOptions& options) {
    ReplaySession replay(options.replay);
    if (!replay.ReportFile()) return 2;
    Json script;
    std::string error;
    if (!RecordingToScript(replay.Reader(), script, error)) return FailRun(2, options.replay + ": " + error);
    std::ofstream out(options.toScript, std::ios::binary | std::ios::trunc);
    // One action a line: long, but each frame's input can be found and edited.
    out << "{\"scene\": " << script["scene"].dump() << ", \"seed\": " << script["seed"].dump()
        << ", \"screen\": " << script["screen"].dump() << ",\n \"store\": " << script["store"].dump()
        << ",\n \"actions\": [\n";
    const Json& actions = script["actions"];
    // JSON allows no comma after the last item: of three actions, the first two lines end in one.
    for (size_t i = 0; i < actions.size(); ++i)
        out << "  " << actions[i].dump() << (i + 1 < actions.size() ? ",\n" : "\n");
    out << "]}\n";
    // Also catches a file that never opened, since writes to such a stream do nothing and its
    // failed state stays set.
    if (!out) return FailRun(1, "cannot write the script \"" + options.toScript + "\"");
    std::printf("script: %s (%zu actions, %lld frames)\n", options.toScript.c_str(), actions.size(),
                static_cast<long long>(replay.Reader().FrameCount()));
    return replay.ExitCode();
}

}  // namespace ff
