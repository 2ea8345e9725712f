#pragma once
// Saved progress in an SQLite file: one table of integers by key, WAL journal,
// every write its own transaction synced to disk before SetInt returns, so a
// crash or power loss never loses a value the game was told is stored.
// Reads come from a cache loaded at open.
//
// On open the file is checked: a damaged file, or one whose "progress" table
// is not the game's (another shape, untyped values), is moved aside and play
// starts from empty progress. One game saves into a folder at a time (see
// DataFolderLock.hpp). A second game on the same folder, or a folder that
// cannot be written, still reads the progress that is there and plays on it,
// but saves nothing: State() says why, and the log says so at open. An
// unusable folder makes Open return null so the caller can fall back to a
// MemoryProgressStore.

#include <map>
#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/store/ProgressStore.hpp"

namespace ff {

// The open database and its prepared statements (defined beside the store).
struct SqliteConnection;
class DataFolderLock;

class SqliteProgressStore final : public ProgressStore {
  public:
    enum class SaveState {
        Saving,
        FolderInUse,  // another running game saves into this folder
        ReadOnly,     // the folder or the file cannot be written
    };

    // Creates the file's folder when needed. Null (with an error line) when
    // the folder cannot be created or the file cannot be opened at all.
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
    SaveState State() const { return state_; }

  private:
    struct OpenToken {
        explicit OpenToken() = default;
    };

  public:
    // Only Open can make the token. Without a connection nothing is saved.
    SqliteProgressStore(OpenToken, std::string path, Log& log, SaveState state,
                        std::unique_ptr<DataFolderLock> lock, std::unique_ptr<SqliteConnection> connection,
                        std::map<std::string, int32_t, std::less<>> cache);

  private:
    static std::unique_ptr<SqliteProgressStore> OpenForReading(const std::string& path, Log& log,
                                                               SaveState state, const std::string& why);
    // Keeps the value for this run when it cannot be saved; says so once.
    void KeepUnsaved(std::string_view key);

    std::string path_;
    Log& log_;
    SaveState state_;
    std::unique_ptr<DataFolderLock> lock_;  // let go after the connection has closed
    std::unique_ptr<SqliteConnection> connection_;
    std::map<std::string, int32_t, std::less<>> cache_;
    bool toldUnsaved_ = false;
};

}  // namespace ff
