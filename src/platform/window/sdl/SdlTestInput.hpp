#pragma once
// Input for end-to-end tests of the real game: a JSON file of steps at frame
// numbers that push real SDL events into SDL's queue (so they travel the same
// road as a person's mouse and keyboard), ask for screenshots and end the run.
// The game reads it when the environment variable FF_TEST_INPUT names a file.
//
//   [{"frame": 20, "screenshot": "before.png"},
//    {"frame": 21, "mouse": "down", "x": 270, "y": 700},   // window units, from the top-left
//    {"frame": 40, "mouse": "move", "x": 300, "y": 690},
//    {"frame": 60, "key": "down", "name": "E"},             // SDL key names
//    {"frame": 80, "mouse": "up", "x": 300, "y": 690},
//    {"frame": 120, "quit": true}]
//
// Events of frame N are pushed just before that frame polls its events;
// screenshots are taken after frame N is drawn; "quit" ends after frame N.
// A step may give "time": seconds instead of a frame: it belongs to the first
// frame that starts once that much of the game's real time (the frames' time)
// has run. A game that reads this file steps at a fixed 1/fps s per frame, so
// both kinds of step meet the same moment of the fight on any machine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ff {

class SdlTestInput {
  public:
    struct Step {
        enum class Kind : uint8_t { MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, Screenshot, Quit };
        Kind kind = Kind::Quit;
        int64_t frame = 0;   // 0 until a timed step's frame has come
        double time = -1.0;  // seconds, or -1 for a step given by frame
        int x = 0, y = 0;
        int32_t keycode = 0;
        std::string file;
    };

    // Null with the reason when the file is missing or malformed.
    static std::unique_ptr<SdlTestInput> Load(const std::string& path, std::string& error);

    // Called once per frame, before it polls: `secondsRun` is the game's real
    // time so far. Gives timed steps that are due their frame.
    void PushEvents(int64_t frame, double secondsRun);
    // Screenshot files due after `frame` is drawn.
    std::vector<std::string> ScreenshotsAfter(int64_t frame) const;
    bool QuitsAfter(int64_t frame) const;

    const std::vector<Step>& Steps() const { return steps_; }

  private:
    std::vector<Step> steps_;
};

}  // namespace ff
