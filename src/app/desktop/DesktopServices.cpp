#include "app/desktop/DesktopServices.hpp"

#include <filesystem>

#include "app/windowed/SaveNotice.hpp"
#include "platform/analytics/file/JsonLinesAnalytics.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/audio/sdl/SdlAudio.hpp"
#include "platform/store/sqlite/DataDirectory.hpp"
#include "platform/store/sqlite/SqliteProgressStore.hpp"

namespace ff {

namespace {

// Joins with the platform's separator, so "saves" and "progress.db" give "saves/progress.db" on
// Linux.
std::string InFolder(const std::string& folder, const char* file) {
    return (std::filesystem::path(folder) / file).string();
}

// A folder named in the options wins over the per-user default. Callers treat an empty result as
// having no folder at all.
std::string DataFolder(const AppOptions& options) {
    return options.dataDir.empty() ? DefaultDataDirectory() : options.dataDir;
}

// Gives back a store in every case and fills the notice only when progress will not be kept. An
// empty folder name and a failed open both end in the memory store.
std::unique_ptr<ProgressStore> OpenStore(const std::string& folder, Log& log, std::string& notice) {
    if (!folder.empty()) {
        if (auto store = SqliteProgressStore::Open(InFolder(folder, "progress.db"), log)) {
            // A store that opened but cannot save is still returned; only the notice tells the
            // player why.
            switch (store->State()) {
                case SqliteProgressStore::SaveState::Saving:
                    break;
                case SqliteProgressStore::SaveState::FolderInUse:
                    notice = std::string(kProgressNotSaved) + "another copy of the game is running.";
                    break;
                case SqliteProgressStore::SaveState::ReadOnly:
                    notice = std::string(kProgressNotSaved) + "the save folder is read-only.";
                    break;
            }
            return store;
        }
    }
    log.Error("Saved progress is kept in memory for this run only (no usable data folder" +
              (folder.empty() ? std::string(")") : ": \"" + folder + "\")"));
    notice = std::string(kProgressNotSaved) + "there is no usable save folder.";
    return std::make_unique<MemoryProgressStore>();
}

// Called before the services are handed out, so the game never sees the old progress. It clears
// whichever store was opened, the memory one included.
void ResetIfAsked(const AppOptions& options, ProgressStore& store, Log& log) {
    if (!options.resetProgress) return;
    store.Clear();
    log.Info("Saved progress reset");
}

}  // namespace

DesktopServices MakePlayedServices(const AppOptions& options) {
    DesktopServices out;
    auto log = std::make_unique<StderrLog>();
    const std::string folder = DataFolder(options);
    out.dataFolder = folder;
    out.services.store = OpenStore(folder, *log, out.saveNotice);
    ResetIfAsked(options, *out.services.store, *log);

    auto analytics =
        folder.empty() ? nullptr : std::make_unique<JsonLinesAnalytics>(InFolder(folder, "analytics.jsonl"));
    // Two failures meet here: no folder, which leaves the pointer null, and a file that would not
    // open. Either way events are recorded in memory instead.
    if (analytics && analytics->IsOpen()) {
        out.services.analytics = std::move(analytics);
    } else {
        log->Error("Analytics events are not saved (cannot write analytics.jsonl in the data folder)");
        out.services.analytics = std::make_unique<RecordingAnalytics>();
    }

    std::string audioError;
    // Muting skips the device altogether, which is why the message below is logged only when a
    // device was wanted and could not be opened.
    std::unique_ptr<SdlAudio> device = options.mute ? nullptr : SdlAudio::Open(audioError);
    if (device) {
        out.services.audio = std::move(device);
    } else {
        if (!options.mute) log->Info("Playing without sound: " + audioError);
        auto mixer = std::make_unique<MixerAudio>();
        out.silentMixer = mixer.get();
        out.services.audio = std::move(mixer);
    }
    // Moving the pointer leaves the log object where it is, so a reference taken to it earlier
    // still holds.
    out.services.log = std::move(log);
    return out;
}

DesktopServices MakeReplayServices(const AppOptions& options) {
    DesktopServices out;
    auto log = std::make_unique<RecordingLog>();
    out.recordedLog = log.get();
    out.services.store = std::make_unique<MemoryProgressStore>();
    auto analytics = std::make_unique<RecordingAnalytics>();
    out.recordedAnalytics = analytics.get();
    out.services.analytics = std::move(analytics);
    std::string audioError;
    // A headless replay never opens the device, even without the mute option.
    std::unique_ptr<SdlAudio> device =
        options.headless || options.mute ? nullptr : SdlAudio::Open(audioError);
    if (device) {
        out.services.audio = std::move(device);
    } else {
        auto mixer = std::make_unique<MixerAudio>();
        out.silentMixer = mixer.get();
        out.services.audio = std::move(mixer);
    }
    out.services.log = std::move(log);
    return out;
}

DesktopServices MakeScriptedServices(const AppOptions& options) {
    DesktopServices out;
    auto log = std::make_unique<RecordingLog>(true);
    out.recordedLog = log.get();
    // Tests the option itself rather than calling DataFolder, so a scripted run without a named
    // folder leaves the player's own progress alone.
    if (options.dataDir.empty()) {
        out.services.store = std::make_unique<MemoryProgressStore>();
    } else {
        out.services.store = OpenStore(options.dataDir, *log, out.saveNotice);
    }
    ResetIfAsked(options, *out.services.store, *log);
    auto analytics = std::make_unique<RecordingAnalytics>();
    out.recordedAnalytics = analytics.get();
    out.services.analytics = std::move(analytics);
    auto mixer = std::make_unique<MixerAudio>();
    out.silentMixer = mixer.get();
    out.services.audio = std::move(mixer);
    out.services.log = std::move(log);
    return out;
}

}  // namespace ff
