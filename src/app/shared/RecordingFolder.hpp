#pragma once
// The recent sessions a data folder keeps: recordings/session-<date>-<time>-<n>.ffrec,
// the newest few, each bounded in size, so that a player's last sessions
// (and the one that crashed) can be replayed without anyone having asked to
// record them.

#include <cstdint>
#include <string>
#include <vector>

namespace ff {

inline constexpr int kKeptSessionRecordings = 5;
// About two and a half hours of play each; the folder never holds more than
// kKeptSessionRecordings times this.
inline constexpr uint64_t kSessionRecordingSizeLimit = 8u << 20;

// Makes room for one more recording in `dataFolder` (the oldest go, so that
// `keep` remain with the new one) and names it; empty, with the reason, when
// the folder cannot be made.
std::string NextSessionRecording(const std::string& dataFolder, int keep, std::string& error);

// The session recordings in the folder, oldest first.
std::vector<std::string> SessionRecordings(const std::string& dataFolder);

}  // namespace ff
