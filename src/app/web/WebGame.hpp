#pragma once
// The game in a browser page: the WebGL2 canvas, the GL renderer and a
// session on the browser's services (console log, saves and a bounded
// analytics log in localStorage, Web Audio from the second frame on), run one frame per animation
// frame by the browser (never a blocking loop):
// - real time between frames (long stalls capped), or exactly 1/N seconds a
//   frame with ?fps=N;
// - the page going hidden pauses the world through its one entry point, as
//   the desktop window losing focus does: while hidden nothing is ticked or
//   drawn and the sound is suspended; shown again, the pause screen is there
//   (ticked and drawn, its buttons work by touch) until the player resumes;
// - Escape is the world's back key, as on the desktop;
// - when the browser refuses to keep the saves, the note that progress will
//   not be saved is drawn along the bottom, as on the desktop, and logged;
// - F3 toggles the frames-per-second label (?show-fps starts with it).

#include <memory>
#include <string>
#include <vector>

#include "app/shared/GameSession.hpp"
#include "app/web/WebOptions.hpp"
#include "app/windowed/FpsMeter.hpp"
#include "app/windowed/GlWorldRenderer.hpp"
#include "platform/audio/web/WebAudioOutput.hpp"
#include "platform/render/gl/GlRenderer.hpp"
#include "platform/store/web/LocalTextStorage.hpp"
#include "platform/window/web/WebCanvas.hpp"

namespace ff {

class MixerAudio;
class Log;
class TextProgressStore;

class WebGame {
  public:
    // Null with the reason when the page cannot run the game.
    static std::unique_ptr<WebGame> Start(const WebOptions& options, std::string& error);
    ~WebGame();

    // One animation frame; false when the game has ended (the pause screen's quit).
    bool Frame();

    // A short JSON status: frame, drawn page frames, game and real time,
    // scene, paused, hidden, sound and its master volume, whether progress is
    // saved, the mean game CPU milliseconds of the recent frames, the screen size.
    std::string Status();
    // The whole world as JSON (see app/shared/WorldDump.hpp).
    std::string Dump();

  private:
    explicit WebGame(const WebOptions& options);
    bool Open(std::string& error);
    void HandleEvents();
    void OpenSound();
    void SetHidden(bool hidden);
    void WatchSaving();
    void NotSaved(const char* reason, Log& log);
    double NextFrameSeconds(double nowMs);

    WebOptions options_;
    LocalTextStorage storage_;
    // The saves' log: the console, and the page's notice while they are opened.
    std::unique_ptr<Log> storeLog_;
    TextProgressStore* textStore_ = nullptr;  // null when progress is kept in memory only
    std::string saveNotice_;                  // drawn while not empty
    // Plays the world's mixer; its node runs only between frames, never inside a destructor.
    std::unique_ptr<WebAudioOutput> audioOutput_;
    MixerAudio* mixer_ = nullptr;
    bool soundOpened_ = false;  // tried once, after the first frame; at once when muted
    // Destroyed in reverse: the world before the renderer, the renderer before its context.
    std::unique_ptr<WebCanvas> canvas_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<GlWorldRenderer> worldRenderer_;
    std::unique_ptr<GameSession> session_;
    std::vector<WindowEvent> events_;
    bool hidden_ = false;
    int64_t drawnFrames_ = 0;
    bool showFps_ = false;
    bool drewFirstFrame_ = false;
    double lastMs_ = -1.0;
    FpsMeter fps_;
    static constexpr int kCpuFrames = 120;
    double cpuMs_[kCpuFrames] = {};
    int cpuCount_ = 0;
};

}  // namespace ff
