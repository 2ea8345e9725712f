#include "app/desktop/WindowedGame.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/ClipMakingThread.hpp"
#include "app/desktop/DesktopServices.hpp"
#include "app/desktop/FirstFrameSignal.hpp"
#include "app/heapcount/HeapCounter.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/SessionRecording.hpp"
#include "app/windowed/FpsMeter.hpp"
#include "app/windowed/GlWorldRenderer.hpp"
#include "app/windowed/SaveNotice.hpp"
#include "platform/audio/DeferredClips.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/RenderScaleGovernor.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/window/sdl/SdlTestInput.hpp"
#include "platform/window/sdl/SdlWindow.hpp"

namespace ff {

namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a stall, a debugger stop, a dragged window) counts as this long.
constexpr float kMaxRealFrame = 0.1f;
// Two seconds: the opponent has thrown its first punch, so the routines and
// buffers a fight reuses exist before the counting starts.
constexpr int kBenchWarmupFrames = 120;
constexpr int kMaxFramesPerSecond = 240;

class WindowedGame {
  public:
    explicit WindowedGame(const AppOptions& options) : options_(options), showFps_(options.showFps) {
        events_.reserve(64);
    }

    int Run() {
        if (!Open()) return exitCode_;
        if (options_.benchFrames > 0) return Bench();
        if (!options_.screenshot.empty()) return Screenshot();
        return Play();
    }

  private:
    bool Open() {
        // Sounds are made after the first frame (or at their first play), not before it.
        DeferredClips::SetEnabled(true);
        DesktopServices services = MakePlayedServices(options_);
        silentMixer_ = services.silentMixer;
        saveNotice_ = services.saveNotice;
        const std::string dataFolder = services.dataFolder;
        session_ = std::make_unique<GameSession>(std::move(services.services),
                                                 ScreenSize{options_.windowWidth, options_.windowHeight});
        session_->GetWorld().SetCheatsEnabled(options_.cheats);
        if (!session_->GetWorld().Scenes().Find(options_.scene)) {
            std::string error;
            session_->StartScene(options_.scene, error);
            return Fail(2, error);
        }
        if (const char* path = std::getenv("FF_TEST_INPUT"); path && *path) {
            std::string error;
            testInput_ = SdlTestInput::Load(path, error);
            if (!testInput_) return Fail(1, error);
        }
        {
            std::string error;
            firstFrame_ = FirstFrameSignal::FromEnvironment(error);
            if (!error.empty()) return Fail(1, error);
        }

        WindowOptions windowOptions;
        windowOptions.width = options_.windowWidth;
        windowOptions.height = options_.windowHeight;
        windowOptions.fullscreen = options_.fullscreen;
        // Test input replays alike on any machine only at a fixed step.
        fixedStep_ = options_.FixedStep() || testInput_ != nullptr;
        windowOptions.vsync = !fixedStep_;
        std::string error;
        window_ = SdlWindow::Create(windowOptions, error);
        if (!window_) return Fail(1, "cannot open the window: " + error);
        gl_ = std::make_unique<GlRenderer>();
        // The driver may compile the shaders while the scene loads.
        GlRendererOptions rendering;
        // Linked shaders kept with the player's data: later starts skip the shader compiler.
        if (!dataFolder.empty()) rendering.programCacheFolder = dataFolder + "/shaders";
        if (!gl_->StartInit(SdlWindow::GlProcAddress, error, rendering))
            return Fail(1, "cannot draw: " + error);
        renderScale_.emplace(options_.renderScale, gl_->IsSoftware() && !fixedStep_);
        gl_->SetRenderScale(renderScale_->Scale());
        worldRenderer_ = std::make_unique<GlWorldRenderer>(*gl_);

        World& world = session_->GetWorld();
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        world.SetScreen({w, h});
        world.SetRenderer(worldRenderer_.get());
        const char* mode = options_.benchFrames > 0      ? "bench"
                           : options_.screenshot.empty() ? "window"
                                                         : "screenshot";
        error.clear();
        recording_ = StartSessionRecording(*session_, options_, mode, options_.scene, dataFolder, error);
        if (!error.empty()) return Fail(1, error);
        if (!session_->StartScene(options_.scene, error)) return Fail(1, error);
        if (!gl_->CompleteInit(error)) return Fail(1, "cannot draw: " + error);
        return true;
    }

    bool Fail(int code, const std::string& message) {
        std::fprintf(stderr, "fistfight: %s\n", message.c_str());
        exitCode_ = code;
        return false;
    }

    // Handles the window's events of this frame; false when the game should end.
    bool HandleEvents(bool wait = false) {
        // Once per frame. Frames are the loop's own: a paused world's clocks stand still.
        const int64_t nextFrame = frames_ + 1;
        if (testInput_ && nextFrame != pushedFrame_) testInput_->PushEvents(nextFrame, secondsRun_);
        pushedFrame_ = nextFrame;
        if (wait) {
            window_->WaitEvents(events_, 50);
        } else {
            window_->PollEvents(events_);
        }
        World& world = session_->GetWorld();
        for (const WindowEvent& e : events_) {
            switch (e.kind) {
                case WindowEvent::Kind::Quit:
                    return false;
                case WindowEvent::Kind::Pointer:
                    world.GetUi().QueuePointer(e.pointer);
                    break;
                case WindowEvent::Kind::KeyDown:
                    if (e.key == Key::F11) {
                        window_->SetFullscreen(!window_->IsFullscreen());
                    } else if (e.key == Key::F3) {
                        showFps_ = !showFps_;
                    } else {
                        world.GetKeyboard().QueueDown(e.key);  // Escape too: the world's back key
                    }
                    break;
                case WindowEvent::Kind::KeyUp:
                    if (e.key != Key::F11 && e.key != Key::F3) world.GetKeyboard().QueueUp(e.key);
                    break;
                case WindowEvent::Kind::FocusGained:
                case WindowEvent::Kind::FocusLost:
                    InForeground(e.kind == WindowEvent::Kind::FocusGained);
                    break;
                case WindowEvent::Kind::Minimized:
                case WindowEvent::Kind::Restored:
                    minimized_ = e.kind == WindowEvent::Kind::Minimized;
                    InForeground(!minimized_);
                    break;
                case WindowEvent::Kind::Resized:
                    world.SetScreen({e.width, e.height});
                    break;
                case WindowEvent::Kind::Exposed:
                    break;  // every frame is drawn anew, paused ones too
            }
        }
        return !world.QuitRequested();
    }

    // The window went to the background (pauses) or came back (ends a pause
    // nobody could see). A recording keeps it, so its replay pauses alike.
    void InForeground(bool inForeground) {
        if (recording_) recording_->Recorder().AddFocus(inForeground);
        World& world = session_->GetWorld();
        if (inForeground) {
            world.ReturnToForeground();
        } else {
            world.Pause();
        }
    }

    // The frames-per-second label, asked for the frame about to be ticked.
    // Real time between shown frames, whatever step the world takes.
    void ShowFps() {
        const Clock::time_point now = Clock::now();
        if (fpsTimed_) fps_.AddFrame(std::chrono::duration<double>(now - lastShown_).count());
        lastShown_ = now;
        fpsTimed_ = true;
        if (showFps_) DrawFpsLabel(session_->GetWorld(), fps_.Text());
    }

    // Time spent paused is no frame's.
    void PauseFps() {
        fpsTimed_ = false;
        fps_.Restart();
    }

    void Tick(float seconds) {
        if (frames_ == 1) clipMaker_.Start();  // the first frame is out
        ShowFps();
        ShowSaveNotice(session_->GetWorld(), saveNotice_);
        session_->GetWorld().Tick(seconds);
        ++frames_;
        secondsRun_ += seconds;
    }

    // One drawn frame of `seconds`; false when a test input ends the run here
    // or a screenshot could not be written.
    bool Frame(float seconds) {
        World& world = session_->GetWorld();
        const Clock::time_point start = Clock::now();
        Tick(seconds);
        if (silentMixer_) silentMixer_->Advance(seconds);
        if (renderScale_->Adapts()) {
            // A software renderer draws on the CPU, here or in the swap alike;
            // finishing first times the drawing without a wait for the display.
            gl_->Finish();
            renderScale_->AddFrame(std::chrono::duration<float>(Clock::now() - start).count());
            gl_->SetRenderScale(renderScale_->Scale());
        }
        bool goOn = !world.QuitRequested();
        if (testInput_) {
            for (const std::string& file : testInput_->ScreenshotsAfter(frames_))
                goOn = WritePng(file) && goOn;
            if (testInput_->QuitsAfter(frames_)) goOn = false;
        }
        window_->Swap();
        if (firstFrame_.Armed()) {
            // Drawn, not only handed over: a swap may leave the drawing queued.
            gl_->Finish();
            firstFrame_.Send();
        }
        return goOn;
    }

    bool WritePng(const std::string& file) {
        if (gl_->WritePng(file)) return true;
        Fail(1, "cannot write the screenshot \"" + file + "\"");
        return false;
    }

    int Play() {
        const float step = static_cast<float>(1.0 / options_.fps);
        // A fixed step runs at most as fast as real time; otherwise, where vsync is
        // not honoured (virtual displays), do not spin the CPU at thousands of frames.
        const auto pace = std::chrono::duration_cast<Clock::duration>(
            fixedStep_ ? std::chrono::duration<double>(1.0 / options_.fps)
                       : std::chrono::duration<double>(1.0 / kMaxFramesPerSecond));
        Clock::time_point last = Clock::now();
        while (true) {
            const bool paused = session_->GetWorld().IsPaused();
            // A paused game waits for input between its frames instead of spinning.
            if (!HandleEvents(paused || minimized_)) break;
            const Clock::time_point now = Clock::now();
            const float seconds = std::chrono::duration<float>(now - last).count();
            last = now;
            if (paused || minimized_) PauseFps();
            if (minimized_) continue;  // nothing is seen: nothing is drawn
            if (!Frame(fixedStep_ ? step : std::clamp(seconds, 0.0f, kMaxRealFrame))) break;
            const Clock::time_point due = now + pace;
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        return exitCode_;
    }

    int Screenshot() {
        const float step = static_cast<float>(1.0 / options_.fps);
        for (int i = 0; i < options_.frames; ++i) {
            if (!HandleEvents()) return exitCode_;
            Tick(step);
            if (silentMixer_) silentMixer_->Advance(step);
            if (i + 1 < options_.frames) window_->Swap();
        }
        if (!WritePng(options_.screenshot)) return exitCode_;
        std::printf("screenshot: %s\n", options_.screenshot.c_str());
        return 0;
    }

    int Bench() {
        const float step = static_cast<float>(1.0 / options_.fps);
        for (int i = 0; i < kBenchWarmupFrames; ++i) {
            if (!HandleEvents() || !Frame(step)) return exitCode_;
        }
        World& world = session_->GetWorld();
        FramePhaseTimes times;
        world.SetPhaseTimes(&times);
        uint64_t allocations = 0, mostInAFrame = 0;
        int allocatingFrames = 0;
        int64_t drawCalls = 0;
        double swapSeconds = 0.0, finishSeconds = 0.0;
        for (int i = 0; i < options_.benchFrames; ++i) {
            const uint64_t before = HeapAllocationCount();
            if (!HandleEvents()) break;
            Tick(step);
            if (silentMixer_) silentMixer_->Advance(step);
            // A software renderer draws when it is flushed, which an offscreen
            // swap never does: waiting here puts the drawing in the figures.
            const Clock::time_point finishStart = Clock::now();
            gl_->Finish();
            const Clock::time_point swapStart = Clock::now();
            finishSeconds += std::chrono::duration<double>(swapStart - finishStart).count();
            window_->Swap();
            swapSeconds += std::chrono::duration<double>(Clock::now() - swapStart).count();
            const uint64_t made = HeapAllocationCount() - before;
            allocations += made;
            mostInAFrame = std::max(mostInAFrame, made);
            if (made > 0) ++allocatingFrames;
            drawCalls += worldRenderer_->LastStats().drawCalls;
        }
        world.SetPhaseTimes(nullptr);
        const double frames = static_cast<double>(std::max<int64_t>(times.frames, 1));
        auto ms = [&](double seconds) { return seconds * 1000.0 / frames; };
        int w = 0, h = 0;
        window_->DrawableSize(w, h);
        std::printf("scene: %s\n", options_.scene.c_str());
        std::printf("renderer: %s\n", gl_->Description().c_str());
        std::printf("viewport: %dx%d\n", w, h);
        std::printf("render_scale: %.2f\n", gl_->RenderScale());
        std::printf("msaa_samples: %d\n", gl_->MsaaSamples());
        std::printf("frames: %lld\n", static_cast<long long>(times.frames));
        std::printf("frame_cpu_ms: %.3f\n", ms(times.frame));
        std::printf("logic_ms: %.3f\n", ms(times.frame - times.physics - times.render));
        std::printf("physics_ms: %.3f\n", ms(times.physics));
        std::printf("render_submit_ms: %.3f\n", ms(times.render));
        std::printf("gpu_finish_ms: %.3f\n", ms(finishSeconds));
        std::printf("swap_ms: %.3f\n", ms(swapSeconds));
        // What a frame costs in all: its CPU work and the drawing it asked for.
        std::printf("frame_ms: %.3f\n", ms(times.frame + finishSeconds));
        std::printf("draw_calls_per_frame: %.1f\n", static_cast<double>(drawCalls) / frames);
        std::printf("heap_allocations_per_frame: %.2f\n", static_cast<double>(allocations) / frames);
        std::printf("heap_allocations_most_in_a_frame: %llu\n",
                    static_cast<unsigned long long>(mostInAFrame));
        // Spawned hit texts and effects allocate; a steady fight frame does not.
        std::printf("frames_that_allocated: %d\n", allocatingFrames);
        return exitCode_;
    }

    const AppOptions& options_;
    int exitCode_ = 0;
    MixerAudio* silentMixer_ = nullptr;
    std::string saveNotice_;
    bool fixedStep_ = false;  // every frame is 1/fps s of game time, whatever the clock says
    // Destroyed in reverse: the world before the renderer, the renderer before its context.
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<GlWorldRenderer> worldRenderer_;
    std::optional<RenderScaleGovernor> renderScale_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<SessionRecording> recording_;  // ends before the session does
    std::unique_ptr<SdlTestInput> testInput_;
    FirstFrameSignal firstFrame_;
    ClipMakingThread clipMaker_;  // stops before anything it could reach goes
    std::vector<WindowEvent> events_;
    int64_t pushedFrame_ = 0;
    int64_t frames_ = 0;       // ticked, paused ones too (test input counts these)
    double secondsRun_ = 0.0;  // their seconds
    bool showFps_ = false;
    FpsMeter fps_;
    Clock::time_point lastShown_;
    bool fpsTimed_ = false;
    bool minimized_ = false;
};

}  // namespace

int RunWindowedGame(const AppOptions& options) {
    WindowedGame game(options);
    return game.Run();
}

}  // namespace ff
