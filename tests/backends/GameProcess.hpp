#pragma once
// Runs the game's executable (FF_GAME_EXE) as a child process, for tests of
// the real program: its command line, exit codes, output and files.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ff::test {

struct GameRun {
    int exitCode = -1;  // -1: killed or never started
    std::string out;
    std::string err;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// `env` is added to (or replaces in) this process's environment. A run that
// outlasts `timeoutSeconds` is killed.
GameRun RunGame(const std::vector<std::string>& args, const Environment& env = {}, int timeoutSeconds = 120);

// The same, sending `signalNumber` to the game `delayMs` after `ready()` first
// holds (it is asked every few milliseconds while the game runs). A game
// that ends first is not signalled.
GameRun RunGameAndSignal(const std::vector<std::string>& args, const Environment& env,
                         const std::function<bool()>& ready, int delayMs, int signalNumber,
                         int timeoutSeconds = 120);

// The same with file permissions binding the game even when the tests run as
// root (a folder it may read but not write).
GameRun RunGameUnprivileged(const std::vector<std::string>& args, const Environment& env = {},
                            int timeoutSeconds = 120);

// A fresh folder under the test temp dir, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (root_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;

  private:
    std::filesystem::path root_;
};

}  // namespace ff::test
