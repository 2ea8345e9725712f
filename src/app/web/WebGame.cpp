#include "app/web/WebGame.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "app/shared/WorldDump.hpp"
#include "app/web/WebPage.hpp"
#include "app/windowed/SaveNotice.hpp"
#include "platform/analytics/StoredAnalyticsLog.hpp"
#include "platform/audio/DeferredClips.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/audio/web/WebAudioOutput.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/log/web/ConsoleLog.hpp"
#include "platform/store/TextProgressStore.hpp"
#include "platform/ui/UiSystem.hpp"

namespace ff {

namespace {

constexpr const char* kProgressName = "fistfight.progress";
constexpr const char* kAnalyticsName = "fistfight.analytics";
constexpr size_t kAnalyticsLines = 200;
// The mixer's rate until the browser's sound is open (most phones play at 48 kHz).
constexpr int kRateBeforeSound = 48000;
// A frame longer than this (a stall, a debugger stop) counts as this long.
constexpr double kMaxRealFrame = 0.1;
// Where the files built into the page are (EmbeddedFiles; see src/app/web/CMakeLists.txt).
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kFontRoot = "/fonts";
// Why progress is not saved: the browser refused a write, or keeps no site data at all.
constexpr const char* kRefused = "the browser refused to store it";
constexpr const char* kNoSiteData = "this browser keeps no site data for the page";

// The store's complaints about what it found when opened (damaged saves set
// aside) are the player's to read too; later refused writes are the save
// note's (see WatchSaving).
class NoticeLog final : public Log {
  public:
    explicit NoticeLog(Log& log) : log_(log) {}
    void Write(LogLevel level, std::string_view text, std::string_view context) override {
        log_.Write(level, text, context);
        if (opening_ && level == LogLevel::Error) ShowPageNotice(std::string(text));
    }
    void Opened() { opening_ = false; }

  private:
    Log& log_;
    bool opening_ = true;
};

}  // namespace

WebGame::WebGame(const WebOptions& options) : options_(options), showFps_(options.app.showFps) {
    events_.reserve(64);
}

WebGame::~WebGame() = default;

std::unique_ptr<WebGame> WebGame::Start(const WebOptions& options, std::string& error) {
    std::unique_ptr<WebGame> game(new WebGame(options));
    if (!game->Open(error)) return nullptr;
    return game;
}

bool WebGame::Open(std::string& error) {
    // Sounds are made after the first frame, one per frame (or at their first play).
    DeferredClips::SetEnabled(true);
    WorldServices services;
    auto log = std::make_unique<ConsoleLog>();
    if (LocalTextStorage::IsAvailable()) {
        // Lives as long as the store that logs to it: the session's console log outlives both.
        auto notices = std::make_unique<NoticeLog>(*log);
        if (auto store = TextProgressStore::Open(storage_, kProgressName, *notices)) {
            textStore_ = store.get();
            services.store = std::move(store);
        } else {
            NotSaved(kRefused, *log);
        }
        notices->Opened();
        storeLog_ = std::move(notices);
        services.analytics =
            std::make_unique<StoredAnalyticsLog>(storage_, kAnalyticsName, kAnalyticsLines, *log);
    } else {
        NotSaved(kNoSiteData, *log);
        services.analytics = std::make_unique<RecordingAnalytics>();
    }
    if (!services.store) services.store = std::make_unique<MemoryProgressStore>();
    if (options_.app.resetProgress) {
        services.store->Clear();
        log->Info("Saved progress reset");
    }
    // Until the browser's sound is opened after the first frame (OpenSound),
    // and for good when muted or without Web Audio, the mixer only moves on
    // with the frames.
    auto mixer = std::make_unique<MixerAudio>(kRateBeforeSound);
    mixer_ = mixer.get();
    services.audio = std::move(mixer);
    soundOpened_ = options_.app.mute;
    if (!options_.ignored.empty()) log->Info("Query keys left to the page: " + options_.ignored);
    services.log = std::move(log);

    MarkPage("services");
    canvas_ = WebCanvas::Create("#game", error);
    if (!canvas_) return false;
    MarkPage("context");
    int w = 0, h = 0;
    canvas_->DrawableSize(w, h);
    session_ = std::make_unique<GameSession>(std::move(services), ScreenSize{w, h}, kAssetRoot);
    session_->GetWorld().SetCheatsEnabled(options_.app.cheats);
    MarkPage("session");
    gl_ = std::make_unique<GlRenderer>();
    GlRendererOptions rendering;
    rendering.fontDirectory = kFontRoot;
    // A phone's buffer at two and more device pixels per CSS pixel has fine
    // edges already; multisampling it would cost four times the fill.
    if (emscripten_get_device_pixel_ratio() >= 2.0) rendering.msaaSamples = 0;
    // The browser may compile the shaders while the scene loads.
    if (!gl_->StartInit(WebCanvas::GlProcAddress, error, rendering)) {
        error = "cannot draw: " + error;
        return false;
    }
    MarkPage("shaders-started");
    worldRenderer_ = std::make_unique<GlWorldRenderer>(*gl_);
    session_->GetWorld().SetRenderer(worldRenderer_.get());
    if (!session_->StartScene(options_.app.scene, error)) return false;
    MarkPage("scene");
    if (!gl_->CompleteInit(error)) {
        error = "cannot draw: " + error;
        return false;
    }
    MarkPage("shaders-linked");
    if (canvas_->IsHidden()) SetHidden(true);
    return true;
}

void WebGame::OpenSound() {
    soundOpened_ = true;
    std::string error;
    audioOutput_ = WebAudioOutput::Open(error);
    if (!audioOutput_) {
        session_->GetWorld().GetLog().Info("Playing without sound: " + error);
        return;
    }
    mixer_->SetSampleRate(audioOutput_->SampleRate());
    audioOutput_->Attach(*mixer_);
    if (hidden_) audioOutput_->SetPaused(true);
}

void WebGame::SetHidden(bool hidden) {
    hidden_ = hidden;
    if (audioOutput_) audioOutput_->SetPaused(hidden);
    // The time spent hidden is no frame's.
    lastMs_ = -1.0;
    fps_.Restart();
    // The one pause entry point, as the desktop window's focus changes use it.
    World& world = session_->GetWorld();
    if (hidden) {
        world.Pause();
    } else {
        world.ReturnToForeground();
    }
}

void WebGame::WatchSaving() {
    if (!textStore_ || !textStore_->WritesRefused()) return;
    textStore_ = nullptr;  // told once
    NotSaved(kRefused, session_->GetWorld().GetLog());
}

void WebGame::NotSaved(const char* reason, Log& log) {
    saveNotice_ = std::string(kProgressNotSaved) + reason + ".";
    log.Error("Progress will not be saved this time: " + std::string(reason) +
              " (what changes is kept in memory for this page only)");
}

void WebGame::HandleEvents() {
    canvas_->PollEvents(events_);
    World& world = session_->GetWorld();
    for (const WindowEvent& e : events_) {
        switch (e.kind) {
            case WindowEvent::Kind::Pointer:
                world.GetUi().QueuePointer(e.pointer);
                break;
            case WindowEvent::Kind::KeyDown:
                if (e.key == Key::F3) {
                    showFps_ = !showFps_;
                } else {
                    world.GetKeyboard().QueueDown(e.key);  // Escape too: the world's back key
                }
                break;
            case WindowEvent::Kind::KeyUp:
                if (e.key != Key::F3) world.GetKeyboard().QueueUp(e.key);
                break;
            case WindowEvent::Kind::Minimized:
            case WindowEvent::Kind::Restored:
                SetHidden(e.kind == WindowEvent::Kind::Minimized);
                break;
            case WindowEvent::Kind::Resized:
                world.SetScreen({e.width, e.height});
                break;
            default:
                break;
        }
    }
}

double WebGame::NextFrameSeconds(double nowMs) {
    const double real = lastMs_ < 0.0 ? 0.0 : (nowMs - lastMs_) / 1000.0;
    lastMs_ = nowMs;
    if (real > 0.0) fps_.AddFrame(real);
    if (options_.fixedStepFps > 0.0) return 1.0 / options_.fixedStepFps;
    return std::clamp(real, 0.0, kMaxRealFrame);
}

bool WebGame::Frame() {
    HandleEvents();
    // Nothing is seen: nothing is drawn. A shown page draws paused frames too.
    if (hidden_) return true;
    const double start = emscripten_get_now();
    if (!drewFirstFrame_) MarkPage("first-tick");
    const double seconds = NextFrameSeconds(start);
    World& world = session_->GetWorld();
    WatchSaving();
    if (showFps_) DrawFpsLabel(world, fps_.Text());
    ShowSaveNotice(world, saveNotice_);
    world.Tick(static_cast<float>(seconds));
    ++drawnFrames_;
    if (audioOutput_) {
        audioOutput_->Advance(seconds);
    } else {
        mixer_->Advance(seconds);
    }
    cpuMs_[cpuCount_ % kCpuFrames] = emscripten_get_now() - start;
    ++cpuCount_;
    if (!drewFirstFrame_) {
        drewFirstFrame_ = true;
        MarkFirstFrame();
    } else if (!soundOpened_) {
        // Making the browser's audio context takes milliseconds the first frame does without.
        OpenSound();
    } else {
        // The page has no thread to make them on: a clip a frame, after the frame's own work.
        DeferredClips::MakeNext();
    }
    return !world.QuitRequested();
}

std::string WebGame::Status() {
    World& world = session_->GetWorld();
    const int frames = std::min(cpuCount_, kCpuFrames);
    double cpu = 0.0;
    for (int i = 0; i < frames; ++i)
        cpu += cpuMs_[i];
    Json status = Json::object();
    status["frame"] = world.GetTime().FrameCount();
    status["drawnFrames"] = drawnFrames_;
    status["time"] = world.GetTime().Now();
    status["realTime"] = world.GetTime().RealNow();
    status["timeScale"] = world.GetTime().TimeScale();
    status["scene"] = world.ActiveSceneName();
    status["paused"] = world.IsPaused();
    status["hidden"] = hidden_;
    status["sound"] = audioOutput_ ? "web-audio" : "silent";
    status["masterVolume"] = mixer_->GetMixer().MasterVolume();
    status["saving"] = saveNotice_.empty();
    status["frameCpuMs"] = frames > 0 ? cpu / frames : 0.0;
    status["screen"] = Json::array({world.GetScreen().width, world.GetScreen().height});
    return status.dump();
}

std::string WebGame::Dump() {
    return DumpWorld(session_->GetWorld(), nullptr, nullptr)
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ff
