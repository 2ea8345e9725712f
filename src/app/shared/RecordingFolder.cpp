/*
 * Names the file for a new session recording and deletes old ones to make room for it. The
 * deletion relies on SessionRecordings returning the files oldest first, which in turn relies on
 * the fixed-width names. Only the name is made here; creating the file is left to the caller.
 */
#include "app/shared/RecordingFolder.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace ff {

namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const std::string& dataFolder) {
    return fs::path(dataFolder) / "recordings";
}

bool IsSessionRecording(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("session-") && name.ends_with(".ffrec");
}

// session-YYYYMMDD-HHMMSS-NN.ffrec sorts by time, then by NN.
std::string Name(const std::tm& local, int n) {
    char text[64];
    std::strftime(text, sizeof text, "session-%Y%m%d-%H%M%S", &local);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%02d.ffrec", n);
    return std::string(text) + suffix;
}

}  // namespace

std::vector<std::string> SessionRecordings(const std::string& dataFolder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error code keeps a missing folder from throwing: the loop does not run and the list
    // comes back empty.
    for (fs::directory_iterator it(FolderOf(dataFolder), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && IsSessionRecording(it->path())) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string NextSessionRecording(const std::string& dataFolder, int keep, std::string& error) {
    const fs::path folder = FolderOf(dataFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "cannot make the recordings folder \"" + folder.string() + "\"" +
                (ec ? ": " + ec.message() : std::string());
        return {};
    }
    std::vector<std::string> existing = SessionRecordings(dataFolder);
    // One place is kept for the new file. With keep = 5 and 7 files, room is 4 and the 3 oldest
    // go; with keep at 1 or below, all of them go.
    const size_t room = keep > 1 ? static_cast<size_t>(keep - 1) : 0;
    for (size_t i = 0; i + room < existing.size(); ++i)
        fs::remove(existing[i], ec);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Starts within the same second are told apart by the number: the first free one from 00 to 99
    // is taken.
    for (int n = 0; n < 100; ++n) {
        const fs::path candidate = folder / Name(local, n);
        if (!fs::exists(candidate, ec)) return candidate.string();
    }
    error = "too many recordings started this second in \"" + folder.string() + "\"";
    return {};
}

}  // namespace ff
