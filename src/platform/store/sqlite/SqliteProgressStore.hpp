#pragma once
// Saved progress in an SQLite file: one table of integers by key, WAL journal,
// every write its own transaction synced to disk before SetInt returns, so a
// crash or power loss never loses a value the game was told is stored.
// Reads come from a cache loaded at open. A damaged file is moved aside and
// play starts from empty progress; an unusable folder makes Open return null
// so the caller can fall back to a MemoryProgressStore.

#include <map>
#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/store/ProgressStore.hpp"

namespace ff {

// The open database and its prepared statements (defined beside the store).
struct SqliteConnection;

class SqliteProgressStore final : public ProgressStore {
  public:
    // Creates the file's folder when needed. Null (with an error line) when
    // the folder or file cannot be created or written.
    static std::unique_ptr<SqliteProgressStore> Open(const std::string& path, Log& log);

    ~SqliteProgressStore() override;
    SqliteProgressStore(const SqliteProgressStore&) = delete;
    SqliteProgressStore& operator=(const SqliteProgressStore&) = delete;

    int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int32_t value) override;
    std::map<std::string, int32_t> All() const override { return {cache_.begin(), cache_.end()}; }
    void ForEachValue(const std::function<void(std::string_view, int32_t)>& visit) const override {
        for (const auto& [key, value] : cache_)
            visit(key, value);
    }
    void Clear() override;

    const std::string& Path() const { return path_; }

  private:
    struct OpenToken {
        explicit OpenToken() = default;
    };

  public:
    // Only Open can make the token.
    SqliteProgressStore(OpenToken, std::string path, Log& log, std::unique_ptr<SqliteConnection> connection,
                        std::map<std::string, int32_t, std::less<>> cache);

  private:
    std::string path_;
    Log& log_;
    std::unique_ptr<SqliteConnection> connection_;
    std::map<std::string, int32_t, std::less<>> cache_;
};

}  // namespace ff
