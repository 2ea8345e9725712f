/*
 * Shows a recording in a window at a speed the viewer controls. Each pass of the loop handles the
 * viewer's keys, feeds the elapsed real time to the pacer, then steps the replay through the
 * frames the pacer releases and draws only the last of them. When the loop ends, the dump is
 * written if it has not been already, and the result line is printed. The viewer's keys change
 * pace and caption but are not passed to the replayed world.
 */
#include "app/desktop/WindowedReplay.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/DesktopServices.hpp"
#include "app/shared/GameSession.hpp"
#include "app/shared/ReplaySession.hpp"
#include "app/windowed/GlWorldRenderer.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/render/RenderScaleGovernor.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/replay/ReplayPacer.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/window/sdl/SdlTestInput.hpp"
#include "platform/window/sdl/SdlWindow.hpp"

namespace ff {

namespace {

using Clock = std::chrono::steady_clock;

// Limits how often the loop runs, not how fast the replay goes: at 240 a pass lasts at least 4166
// microseconds, and one pass may play several frames.
constexpr int kMaxLoopsPerSecond = 240;

// Owns the window, the renderer and the replay, and relies on member order to tear them down. The
// pacer decides when a frame is due, the replay's player decides what is in it.
class WindowedReplay {
  public:
    explicit WindowedReplay(const AppOptions& options)
        : options_(options), pacer_(options.speed), replay_(std::make_unique<ReplaySession>(options.replay)) {
        events_.reserve(64);
    }

    int Run() {
        // An unusable recording ends the run with 2 before any window opens.
        if (!replay_->ReportFile()) return 2;
        std::printf("%s\n", replay_->Summary().c_str());
        // Flushed at once, so the summary is visible while the replay runs even when stdout is a
        // pipe.
        std::fflush(stdout);
        if (!Open()) return exitCode_;
        Play();
        // Skipped when the hold at the until-frame has already written the dump, which would
        // otherwise be replaced by a later state.
        if (!options_.dump.empty() && !dumped_) Dump();
        std::printf("%s\n", replay_->ResultLine().c_str());
        std::fflush(stdout);
        if (!replay_->Player().Error().empty())
            std::fprintf(stderr, "fistfight: %s: %s\n", options_.replay.c_str(),
                         replay_->Player().Error().c_str());
        // A failure of the viewer itself, such as an unwritten screenshot, takes precedence over
        // the replay's own result.
        return exitCode_ != 0 ? exitCode_ : replay_->ExitCode();
    }

  private:
    bool Open() {
        DesktopServices services = MakeReplayServices(options_);
        silentMixer_ = services.silentMixer;
        if (const char* path = std::getenv("FF_TEST_INPUT"); path && *path) {
            std::string error;
            testInput_ = SdlTestInput::Load(path, error);
            if (!testInput_) return Fail(1, error);
        }
        WindowOptions windowOptions;
        windowOptions.title = "fistfight replay";
        // The size comes from the recording's header, not from the window options of the command
        // line.
        windowOptions.width = replay_->Reader().Header().screen.width;
        windowOptions.height = replay_->Reader().Header().screen.height;
        std::string error;
        window_ = SdlWindow::Create(windowOptions, error);
        if (!window_) return Fail(1, "cannot open the window: " + error);
        gl_ = std::make_unique<GlRenderer>();
        if (!gl_->Init(SdlWindow::GlProcAddress, error)) return Fail(1, "cannot draw: " + error);
        // How finely the world is drawn is the viewer's business: it changes no state.
        renderScale_.emplace(options_.renderScale, gl_->IsSoftware());
        gl_->SetRenderScale(renderScale_->Scale());
        worldRenderer_ = std::make_unique<GlWorldRenderer>(*gl_);
        if (!replay_->Start(std::move(services.services), services.recordedLog, services.recordedAnalytics,
                            error))
            return Fail(1, error);
        replay_->Session().GetWorld().SetRenderer(worldRenderer_.get());
        // A high-DPI screen may have made the drawable larger: the first frame fixes it.
        window_->DrawableSize(shownScreen_.width, shownScreen_.height);
        return true;
    }

    bool Fail(int code, const std::string& message) {
        std::fprintf(stderr, "fistfight: %s\n", message.c_str());
        exitCode_ = code;
        return false;
    }

    // The viewer's keys; false when the replay should end.
    bool HandleEvents() {
        // Several passes can go by before the next frame is due, above all while paused.
        // Remembering the number keeps one frame's events from being pushed again on each pass.
        if (testInput_) {
            const int64_t next = replay_->Player().NextFrameNumber();
            if (next != pushedFrame_)
                testInput_->PushEvents(next, replay_->Session().GetWorld().GetTime().RealNow());
            pushedFrame_ = next;
        }
        window_->PollEvents(events_);
        for (const WindowEvent& e : events_) {
            if (e.kind == WindowEvent::Kind::Quit) return false;
            if (e.kind == WindowEvent::Kind::Exposed || e.kind == WindowEvent::Kind::Resized)
                needsRedraw_ = true;
            if (e.kind != WindowEvent::Kind::KeyDown) continue;
            switch (e.key) {
                case Key::Escape:
                    return false;
                case Key::Space:
                    pacer_.SetPaused(!pacer_.Paused());
                    needsRedraw_ = true;
                    break;
                case Key::Right:
                    // Stepping implies a pause, so after this one frame the picture stays put
                    // until Space or another step.
                    if (!pacer_.Paused()) pacer_.SetPaused(true);
                    pacer_.StepOnce();
                    break;
                case Key::Up:
                    pacer_.Faster();
                    needsRedraw_ = true;
                    break;
                case Key::Down:
                    pacer_.Slower();
                    needsRedraw_ = true;
                    break;
                case Key::H:
                    showCaption_ = !showCaption_;
                    needsRedraw_ = true;
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // Gives 0 for a frame past the end, so the pacer can release one step beyond the last frame
    // and the player can report that it is done. Each call overwrites scratch_.
    float SecondsOf(int64_t frame) {
        if (frame > replay_->Reader().FrameCount()) return 0.0f;
        replay_->Reader().ReadFrame(frame, scratch_);
        return scratch_.seconds;
    }

    // Says where the replay stands (`frame` is the one drawn), over the picture of the next render.
    void Caption(int64_t frame) {
        if (!showCaption_) return;
        World& world = replay_->Session().GetWorld();
        // The text scales with the world's screen: a height of 1080 gives 22.5, while 720 would
        // give 15 and is raised to 16.
        const float size = std::max(16.0f, static_cast<float>(world.GetScreen().height) / 48.0f);
        OverlayStyle style;
        style.fontSize = size;
        style.alignment = TextAlign::Center;
        style.background = {0.0f, 0.0f, 0.0f, 0.5f};
        char text[128];
        std::snprintf(text, sizeof text, "replay %gx  frame %lld / %lld%s", pacer_.Speed(),
                      static_cast<long long>(frame), static_cast<long long>(replay_->Reader().FrameCount()),
                      pacer_.Paused() ? "  paused" : "");
        // At size 16 the label is 288 wide, so on a screen 1280 wide it starts at x = 496.
        const float width = size * 18.0f;
        world.GetUi().Overlay().Label((static_cast<float>(world.GetScreen().width) - width) / 2.0f,
                                      size * 0.3f, width, size * 1.4f, text, style);
    }

    // Plays the frames that are due, drawing only the last of them; false at the end.
    bool PlayDueFrames() {
        World& world = replay_->Session().GetWorld();
        const int64_t first = replay_->Player().NextFrameNumber();
        int64_t due = 0;
        // The bound allows one number past FrameCount, where the step that ends the replay is
        // taken.
        while (first + due <= replay_->Reader().FrameCount() + 1 && pacer_.TakeFrame(SecondsOf(first + due)))
            ++due;
        // Cuts the batch so it lands exactly on the until-frame: with untilFrame 100, first 98 and
        // 5 frames due, 3 are played (98, 99, 100). Once first is 101 the limit no longer applies,
        // so the viewer can resume and play on.
        if (options_.untilFrame > 0 && first <= options_.untilFrame)
            due = std::min(due, options_.untilFrame - first + 1);
        // Under test input each frame is played and drawn on its own, so its
        // steps (events, screenshots, the quit) are met on a slow machine too,
        // where the pacer would hand out several frames at once.
        if (testInput_) due = std::min<int64_t>(due, 1);
        for (int64_t i = 0; i < due; ++i) {
            const bool last = i + 1 == due;
            // Frames before the last are stepped without a renderer, so catching up costs no
            // drawing. With 3 due from frame 10, frames 10 and 11 go undrawn and 12 is shown.
            world.SetRenderer(last ? worldRenderer_.get() : nullptr);
            // Asked for before Step, because the step itself renders the frame the label must
            // appear in.
            if (last) Caption(replay_->Player().NextFrameNumber());
            // Read before Step, which moves the player on to the next number.
            const float seconds = SecondsOf(replay_->Player().NextFrameNumber());
            const Clock::time_point start = Clock::now();
            const FramePlayer::Result result = replay_->Player().Step();
            if (silentMixer_) silentMixer_->Advance(seconds);
            if (last && renderScale_->Adapts()) {
                // Waits for the drawing to complete, so the time given to the governor covers the
                // work and not just its submission.
                gl_->Finish();
                renderScale_->AddFrame(std::chrono::duration<float>(Clock::now() - start).count());
                gl_->SetRenderScale(renderScale_->Scale());
            }
            // Anything but Played ends the replay, whether it ran out or failed; Run reads the
            // reason from the player afterwards.
            if (result != FramePlayer::Result::Played) return false;
            if (replay_->Player().FramesPlayed() == options_.untilFrame) HoldAtUntilFrame();
        }
        world.SetRenderer(worldRenderer_.get());
        // With nothing due the picture is left alone, unless a key or a window event made it
        // stale.
        if (due == 0) {
            if (needsRedraw_) Redraw();
            needsRedraw_ = false;
            return true;
        }
        // The frame just drawn already carries the current caption, so a pending redraw is
        // dropped.
        needsRedraw_ = false;
        FollowRecordedScreen();
        const int64_t frame = replay_->Player().FramesPlayed();
        bool goOn = true;
        if (testInput_) {
            // Written before the swap, after which the back buffer's contents are not guaranteed.
            // A failed file ends the replay, but the remaining ones are still tried.
            for (const std::string& file : testInput_->ScreenshotsAfter(frame)) {
                if (!gl_->WritePng(file)) goOn = Fail(1, "cannot write the screenshot \"" + file + "\"");
            }
            if (testInput_->QuitsAfter(frame)) goOn = false;
        }
        window_->Swap();
        return goOn;
    }

    // The player resized the window: so does the replay, or the picture would be cut.
    void FollowRecordedScreen() {
        const ScreenSize screen = replay_->Session().GetWorld().GetScreen();
        // Compared with the last size applied, so the window is resized only when the recorded
        // screen changes.
        if (screen.width == shownScreen_.width && screen.height == shownScreen_.height) return;
        shownScreen_ = screen;
        window_->SetDrawableSize(screen.width, screen.height);
    }

    // Pauses on the requested frame instead of ending, and dumps now, while the world is in
    // exactly that frame's state.
    void HoldAtUntilFrame() {
        pacer_.SetPaused(true);
        if (!options_.dump.empty()) Dump();
    }

    // The last frame again, with the caption as it is now (paused, a new speed).
    void Redraw() {
        World& world = replay_->Session().GetWorld();
        Caption(replay_->Player().FramesPlayed());
        // Calls the renderer directly instead of stepping, so the world's state and the frame
        // count stay as they are.
        worldRenderer_->RenderWorld(world);
        // Drops the caption just drawn, so it is not left over for the next picture.
        world.GetUi().Overlay().Clear();
        window_->Swap();
    }

    void Dump() {
        std::string error;
        if (!replay_->WriteDump(options_.dump, error)) Fail(1, error);
        // Set even when writing failed: Run then makes no second attempt, and the exit code set by
        // Fail stands.
        dumped_ = true;
    }

    void Play() {
        // The clock starts here, so the time spent opening the window and loading the scene does
        // not count as replay time.
        Clock::time_point last = Clock::now();
        while (HandleEvents()) {
            const Clock::time_point now = Clock::now();
            pacer_.Advance(std::chrono::duration<double>(now - last).count());
            last = now;
            if (!PlayDueFrames()) break;
            // Measured from the start of the pass, so time spent playing and drawing shortens the
            // sleep, and a slow pass does not sleep at all.
            const Clock::time_point due = now + std::chrono::microseconds(1000000 / kMaxLoopsPerSecond);
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
    }

    // Held by reference: the caller's options must outlive this object.
    const AppOptions& options_;
    ReplayPacer pacer_;
    int exitCode_ = 0;
    bool dumped_ = false;
    bool needsRedraw_ = false;
    bool showCaption_ = true;
    // The drawable size last measured or set, against which the recorded screen is compared.
    ScreenSize shownScreen_;
    int64_t pushedFrame_ = 0;
    MixerAudio* silentMixer_ = nullptr;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<GlRenderer> gl_;
    std::optional<RenderScaleGovernor> renderScale_;
    std::unique_ptr<GlWorldRenderer> worldRenderer_;
    std::unique_ptr<ReplaySession> replay_;  // its world goes before the renderer and the context
    std::unique_ptr<SdlTestInput> testInput_;
    std::vector<WindowEvent> events_;
    RecordedFrame scratch_;
};

}  // namespace

int RunWindowedReplay(const AppOptions& options) {
    WindowedReplay replay(options);
    return replay.Run();
}

}  // namespace ff
