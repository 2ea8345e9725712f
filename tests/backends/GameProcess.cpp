/*
 * Forks a child that runs the game with its output redirected to two files, polls until it ends,
 * and returns the exit code and both texts in one GameRun. The three public run functions differ
 * only in what they pass to Launch: a ready check with a signal to send, or the switch that makes
 * file permissions bind the child. Launch keeps the output files in a TempFolder of its own that
 * is deleted when it returns, so they are read into the result before that.
 */
#include "GameProcess.hpp"

#include "FilePermissionsApply.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

extern char** environ;

namespace ff::test {

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

GameRun Launch(const std::vector<std::string>& args, const Environment& env,
               const std::function<bool()>& ready, int delayMs, int signalNumber, int timeoutSeconds,
               bool unprivileged) {
    TempFolder logs;
    const std::string outPath = logs / "out.txt";
    const std::string errPath = logs / "err.txt";

    // Everything the child needs is built before fork: it only redirects and execs.
    std::vector<std::string> argStrings{FF_GAME_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        // The "=" is part of the match, so overriding HOME drops "HOME=/root" but keeps
        // "HOMEPAGE=x".
        for (const auto& [name, value] : env)
            replaced = replaced || entry.rfind(name + "=", 0) == 0;
        if (!replaced) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    // These pointers refer to the strings' own buffers, so argStrings and envStrings must not
    // change from here until execve.
    std::vector<char*> argv, envp;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // Runs in the child, so the test process keeps its capabilities. Exit code 126 means they
        // could not be dropped, 127 that execve failed.
        if (unprivileged && !MakeFilePermissionsApply()) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    GameRun run;
    if (pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    std::optional<std::chrono::steady_clock::time_point> signalAt;
    bool signalled = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        // An empty `ready` never sets signalAt, so no signal is sent. Once it has returned true it
        // is not asked again, and the delay counts from that pass.
        if (ready && !signalAt && ready()) signalAt = now + std::chrono::milliseconds(delayMs);
        if (signalAt && !signalled && now >= *signalAt) {
            kill(pid, signalNumber);
            signalled = true;
        }
        if (now > deadline) {
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped and fills in `status`, which then reports a
            // signal and gives exit code -1 below.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game did not end within " << timeoutSeconds << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

}  // namespace

GameRun RunGame(const std::vector<std::string>& args, const Environment& env, int timeoutSeconds) {
    return Launch(args, env, {}, 0, 0, timeoutSeconds, false);
}

GameRun RunGameAndSignal(const std::vector<std::string>& args, const Environment& env,
                         const std::function<bool()>& ready, int delayMs, int signalNumber,
                         int timeoutSeconds) {
    return Launch(args, env, ready, delayMs, signalNumber, timeoutSeconds, false);
}

GameRun RunGameUnprivileged(const std::vector<std::string>& args, const Environment& env,
                            int timeoutSeconds) {
    return Launch(args, env, {}, 0, 0, timeoutSeconds, true);
}

TempFolder::TempFolder() {
    static int counter = 0;
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("ff-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an earlier process could have this name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed deletion there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // game started next reads it.
    std::ofstream(root_ / name, std::ios::binary) << text;
}

std::string TempFolder::Read(const std::string& name) const {
    return ReadFile(root_ / name);
}

}  // namespace ff::test
