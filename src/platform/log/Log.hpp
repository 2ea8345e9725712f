#pragma once
// Diagnostic log with two levels. Game code writes through the world's Log;
// tests read the recorded lines back.

#include <string>
#include <string_view>
#include <vector>

namespace ff {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // name of the object the line is about, if any
};

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view text, std::string_view context) = 0;

    void Info(std::string_view text, std::string_view context = {}) { Write(LogLevel::Info, text, context); }
    void Error(std::string_view text, std::string_view context = {}) {
        Write(LogLevel::Error, text, context);
    }
};

// Writes each line to stderr and keeps nothing (the desktop game).
class StderrLog final : public Log {
  public:
    void Write(LogLevel level, std::string_view text, std::string_view context) override;
};

// Keeps every line; optionally echoes to stderr.
class RecordingLog final : public Log {
  public:
    explicit RecordingLog(bool echo = false) : echo_(echo) {}
    void Write(LogLevel level, std::string_view text, std::string_view context) override;

    const std::vector<LogLine>& Lines() const { return lines_; }
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }
    void SetEcho(bool echo) { echo_ = echo; }

  private:
    std::vector<LogLine> lines_;
    bool echo_;
};

}  // namespace ff
