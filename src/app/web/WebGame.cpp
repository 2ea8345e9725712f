#include "app/web/WebGame.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "app/shared/WorldDump.hpp"
#include "app/web/WebPage.hpp"
#include "platform/analytics/StoredAnalyticsLog.hpp"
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
// A frame longer than this (a stall, a debugger stop) counts as this long.
constexpr double kMaxRealFrame = 0.1;
// Where the page's embedded files are (see src/app/web/CMakeLists.txt).
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kFontRoot = "/fonts";

// The store's complaints about what it found are the player's to see too.
class NoticeLog final : public Log {
  public:
    explicit NoticeLog(Log& log) : log_(log) {}
    void Write(LogLevel level, std::string_view text, std::string_view context) override {
        log_.Write(level, text, context);
        if (level == LogLevel::Error) ShowPageNotice(std::string(text));
    }

  private:
    Log& log_;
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
    WorldServices services;
    auto log = std::make_unique<ConsoleLog>();
    if (LocalTextStorage::IsAvailable()) {
        NoticeLog notices(*log);
        services.store = TextProgressStore::Open(storage_, kProgressName, notices);
        services.analytics =
            std::make_unique<StoredAnalyticsLog>(storage_, kAnalyticsName, kAnalyticsLines, *log);
    } else {
        log->Error("This browser keeps no site data for the page: analytics are not kept");
        services.analytics = std::make_unique<RecordingAnalytics>();
    }
    if (!services.store) {
        const std::string message = "Saved progress is kept in memory for this page only";
        log->Error(message);
        ShowPageNotice(message);
        services.store = std::make_unique<MemoryProgressStore>();
    }
    if (options_.app.resetProgress) {
        services.store->Clear();
        log->Info("Saved progress reset");
    }
    // The mixer is made for the browser's rate; muted or without Web Audio it
    // only moves on with the frames.
    std::string audioError;
    audioOutput_ = options_.app.mute ? nullptr : WebAudioOutput::Open(audioError);
    if (!audioOutput_ && !options_.app.mute) log->Info("Playing without sound: " + audioError);
    auto mixer = std::make_unique<MixerAudio>(audioOutput_ ? audioOutput_->SampleRate() : 44100);
    mixer_ = mixer.get();
    if (audioOutput_) audioOutput_->Attach(*mixer);
    services.audio = std::move(mixer);
    if (!options_.ignored.empty()) log->Info("Query keys left to the page: " + options_.ignored);
    services.log = std::move(log);

    canvas_ = WebCanvas::Create("#game", error);
    if (!canvas_) return false;
    int w = 0, h = 0;
    canvas_->DrawableSize(w, h);
    session_ = std::make_unique<GameSession>(std::move(services), ScreenSize{w, h}, kAssetRoot);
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
    worldRenderer_ = std::make_unique<GlWorldRenderer>(*gl_);
    session_->GetWorld().SetRenderer(worldRenderer_.get());
    if (!session_->StartScene(options_.app.scene, error)) return false;
    if (!gl_->CompleteInit(error)) {
        error = "cannot draw: " + error;
        return false;
    }
    SetPaused(canvas_->IsHidden());
    return true;
}

void WebGame::SetPaused(bool paused) {
    paused_ = paused;
    if (audioOutput_) audioOutput_->SetPaused(paused);
    // The time spent hidden is no frame's.
    lastMs_ = -1.0;
    fps_.Restart();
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
                    world.GetKeyboard().QueueDown(e.key);
                }
                break;
            case WindowEvent::Kind::KeyUp:
                if (e.key != Key::F3) world.GetKeyboard().QueueUp(e.key);
                break;
            case WindowEvent::Kind::Minimized:
                SetPaused(true);
                break;
            case WindowEvent::Kind::Restored:
                SetPaused(false);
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

void WebGame::Frame() {
    HandleEvents();
    if (paused_) return;
    const double start = emscripten_get_now();
    const double seconds = NextFrameSeconds(start);
    World& world = session_->GetWorld();
    if (showFps_) DrawFpsLabel(world, fps_.Text());
    world.Tick(static_cast<float>(seconds));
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
    }
}

std::string WebGame::Status() {
    World& world = session_->GetWorld();
    const int frames = std::min(cpuCount_, kCpuFrames);
    double cpu = 0.0;
    for (int i = 0; i < frames; ++i)
        cpu += cpuMs_[i];
    Json status = Json::object();
    status["frame"] = world.GetTime().FrameCount();
    status["time"] = world.GetTime().Now();
    status["realTime"] = world.GetTime().RealNow();
    status["timeScale"] = world.GetTime().TimeScale();
    status["scene"] = world.ActiveSceneName();
    status["paused"] = paused_;
    status["sound"] = audioOutput_ ? "web-audio" : "silent";
    status["frameCpuMs"] = frames > 0 ? cpu / frames : 0.0;
    status["screen"] = Json::array({world.GetScreen().width, world.GetScreen().height});
    return status.dump();
}

std::string WebGame::Dump() {
    return DumpWorld(session_->GetWorld(), nullptr, nullptr)
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ff
