/*
 * Gives a test its own temporary directory for JSON files written by key, and removes it with the
 * object.
 */
#pragma once
// A throwaway asset folder for loader tests.

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace ff::test {

class TempAssets {
  public:
    TempAssets() {
        // The process id separates test runs going on at once, the counter separates folders
        // within one.
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("ff-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void Write(const std::string& key, const std::string& text) const {
        const auto path = root_ / (key + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string Root() const { return root_.string(); }

  private:
    std::filesystem::path root_;
};

}  // namespace ff::test
