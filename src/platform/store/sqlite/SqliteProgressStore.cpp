#include "platform/store/sqlite/SqliteProgressStore.hpp"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/store/sqlite/DataDirectory.hpp"
#include "platform/store/sqlite/DataFolderLock.hpp"

namespace ff {

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// STRICT plus the CHECK keep anything but a 32-bit integer out of the table.
// SQLite keeps the definition as written, less "IF NOT EXISTS", which is how
// a file of ours is told from one with a table of the same name.
constexpr const char* kTableBody =
    " progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM progress";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM progress";

enum class OpenOutcome { Ok, Damaged, ReadOnlyFile, Failed };

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The report stays one log line.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

struct SqliteConnection {
    // Statements are declared after the connection so they are finalised first.
    DbPtr db;
    StatementPtr upsert;
    StatementPtr deleteAll;
};

namespace {

using Values = std::map<std::string, int32_t, std::less<>>;

struct Attempt {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
    std::unique_ptr<SqliteConnection> connection;
    Values values;
};

Attempt Fail(OpenOutcome outcome, std::string reason) {
    Attempt attempt;
    attempt.outcome = outcome;
    attempt.reason = std::move(reason);
    return attempt;
}

Attempt FailFrom(int rc, sqlite3* db) {
    return Fail(IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed,
                db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// Runs a statement that returns at most one text row, e.g. a pragma.
int ExecText(sqlite3* db, const char* sql, std::string& firstRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    const StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        firstRow = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_DONE;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int length = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                           : std::string();
}

// Whether the file holds the game's table: `present` false when there is no
// object named "progress" yet, `foreign` says what is wrong with the one there.
int CheckTable(sqlite3* db, bool& present, std::string& foreign) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT type, sql FROM sqlite_schema WHERE name = 'progress' COLLATE NOCASE", -1, &raw, nullptr);
    const StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    present = false;
    const std::string ours = std::string("CREATE TABLE") + kTableBody;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        present = true;
        const std::string type = ColumnText(raw, 0);
        const std::string sql = ColumnText(raw, 1);
        if (type != "table") {
            foreign = "\"progress\" is a " + type + ", not the game's table";
        } else if (sql != ours) {
            foreign = "table \"progress\" is not the game's: " + OneLine(sql);
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads every row; a value that is not a 32-bit integer is never turned into
// another number: `bad` names the first such key.
int LoadValues(sqlite3* db, Values& values, std::string& bad) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
    const StatementPtr select(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string key = ColumnText(raw, 0);
        const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
        if (sqlite3_column_type(raw, 1) != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
            if (bad.empty())
                bad =
                    "key " + Quoted(key) + " holds " + Quoted(ColumnText(raw, 1)) + ", not a 32-bit integer";
            continue;
        }
        values[key] = static_cast<int32_t>(value);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The read-only checks of both ways of opening: the file is sound and its
// table, if there is one, is the game's. `present` tells whether there is one.
Attempt CheckFile(sqlite3* db, bool& present) {
    std::string check;
    int rc = ExecText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (check != "ok") return Fail(OpenOutcome::Damaged, "quick_check: " + OneLine(check));
    std::string foreign;
    rc = CheckTable(db, present, foreign);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (!foreign.empty()) return Fail(OpenOutcome::Damaged, foreign);
    Attempt passed;
    passed.outcome = OpenOutcome::Ok;
    return passed;
}

Attempt LoadInto(Attempt attempt, sqlite3* db) {
    std::string bad;
    const int rc = LoadValues(db, attempt.values, bad);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (!bad.empty()) return Fail(OpenOutcome::Damaged, bad);
    return attempt;
}

int Prepare(sqlite3* db, const char* sql, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

bool Missing(const std::string& path) {
    std::error_code ec;
    return !std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0;
}

// Garbage is recognised before SQLite opens the file: SQLite would tidy away
// the -wal and -shm beside it on close, and they belong to the evidence.
bool HasDatabaseHeader(const std::string& path) {
    if (Missing(path)) return true;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[sizeof kMagic] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return true;  // let SQLite report why it cannot be read
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

// The file opened to be saved into.
Attempt TryOpen(const std::string& path, std::string& warning) {
    if (!HasDatabaseHeader(path)) return Fail(OpenOutcome::Damaged, "no database header");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto connection = std::make_unique<SqliteConnection>();
    connection->db.reset(raw);
    if (rc != SQLITE_OK) return FailFrom(rc, raw);
    sqlite3* db = raw;
    // A file we may not write opens read-only without a word.
    if (sqlite3_db_readonly(db, "main") == 1) return Fail(OpenOutcome::ReadOnlyFile, "the file is read-only");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed the check, closing must not checkpoint the
    // log into it: a damaged file is moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only, so they run before the journal switch writes to the file.
    bool present = false;
    Attempt checked = CheckFile(db, present);
    if (checked.outcome != OpenOutcome::Ok) return checked;

    std::string mode;
    rc = ExecText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (mode != "wal") warning = "journal stays in mode " + Quoted(mode) + " (no WAL on this file system)";
    // FULL syncs the log at every commit: a returned write survives power loss.
    std::string ignored;
    rc = ExecText(db, "PRAGMA synchronous=FULL", ignored);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (!present) {
        rc = ExecText(db, (std::string("CREATE TABLE IF NOT EXISTS") + kTableBody).c_str(), ignored);
        if (rc != SQLITE_OK) return FailFrom(rc, db);
    }
    rc = Prepare(db, kUpsert, connection->upsert);
    if (rc == SQLITE_OK) rc = Prepare(db, kDeleteAll, connection->deleteAll);
    if (rc != SQLITE_OK) return FailFrom(rc, db);

    Attempt attempt = LoadInto(std::move(checked), db);
    if (attempt.outcome != OpenOutcome::Ok) return attempt;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.connection = std::move(connection);
    return attempt;
}

// A path as the path part of an SQLite file: URI, so no character of it is
// ever read as a query parameter.
std::string UriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : std::filesystem::absolute(path).string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    return out;
}

// The file read and closed again, writing nothing. `immutable` reads it as
// it lies, for a folder that cannot even hold SQLite's shared-memory file.
Attempt TryRead(const std::string& path, bool immutable) {
    if (Missing(path)) {
        Attempt empty;
        empty.outcome = OpenOutcome::Ok;
        return empty;
    }
    if (!HasDatabaseHeader(path)) return Fail(OpenOutcome::Damaged, "no database header");
    const std::string uri = "file:" + UriPath(path) + (immutable ? "?immutable=1" : "?mode=ro");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const DbPtr db(raw);
    if (rc != SQLITE_OK) return FailFrom(rc, raw);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 2000);
    bool present = false;
    Attempt checked = CheckFile(raw, present);
    if (checked.outcome != OpenOutcome::Ok || !present) return checked;
    return LoadInto(std::move(checked), raw);
}

// Renames the file and its WAL companions to <name>.corrupt-<unix time>[-wal|-shm].
bool MoveAside(const std::string& path, std::string& movedTo) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    movedTo = base;
    for (int n = 2; fs::exists(movedTo, ec); ++n)
        movedTo = base + "-" + std::to_string(n);
    fs::rename(path, movedTo, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, movedTo + suffix, ec);
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteProgressStore> SqliteProgressStore::Open(const std::string& path, Log& log) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !EnsureDirectory(folder)) {
        log.Error("Cannot create the progress folder " + Quoted(folder));
        return nullptr;
    }

    DataFolderLock::Result lock = DataFolderLock::Take(path + ".lock");
    switch (lock.outcome) {
        case DataFolderLock::Outcome::Taken:
            break;
        case DataFolderLock::Outcome::HeldByOther:
            return OpenForReading(path, log, SaveState::FolderInUse,
                                  "another running game saves into " + Quoted(folder.empty() ? "." : folder));
        case DataFolderLock::Outcome::ReadOnly:
            return OpenForReading(path, log, SaveState::ReadOnly,
                                  "the progress folder " + Quoted(folder.empty() ? "." : folder) +
                                      " cannot be written (" + lock.reason + ")");
        case DataFolderLock::Outcome::Unsupported:
            log.Error("Progress file " + Quoted(path) + " cannot be locked (" + lock.reason +
                      "); a second game on the same folder would overwrite this one's progress");
            break;
    }

    std::string warning;
    Attempt attempt = TryOpen(path, warning);
    if (attempt.outcome == OpenOutcome::ReadOnlyFile) {
        attempt = {};
        return OpenForReading(path, log, SaveState::ReadOnly, "the progress file cannot be written");
    }
    if (attempt.outcome == OpenOutcome::Damaged) {
        const std::string reason = attempt.reason;
        attempt = {};  // closes the file before it is renamed
        std::string movedTo;
        if (!MoveAside(path, movedTo)) {
            log.Error("Progress file " + Quoted(path) + " is damaged or not the game's (" + reason +
                      ") and cannot be moved aside");
            return nullptr;
        }
        log.Error("Progress file " + Quoted(path) + " is damaged or not the game's (" + reason +
                  "); moved it to " + Quoted(movedTo) + " and started with empty progress");
        attempt = TryOpen(path, warning);
    }
    if (attempt.outcome != OpenOutcome::Ok) {
        log.Error("Cannot open progress file " + Quoted(path) + ": " + attempt.reason);
        return nullptr;
    }
    if (!warning.empty()) log.Error("Progress file " + Quoted(path) + ": " + warning);
    return std::make_unique<SqliteProgressStore>(OpenToken{}, path, log, SaveState::Saving,
                                                 std::move(lock.lock), std::move(attempt.connection),
                                                 std::move(attempt.values));
}

std::unique_ptr<SqliteProgressStore> SqliteProgressStore::OpenForReading(const std::string& path, Log& log,
                                                                         SaveState state,
                                                                         const std::string& why) {
    Attempt attempt = TryRead(path, false);
    // Without a writable folder SQLite may not be able to set up its shared
    // memory for a file in WAL mode: read the file as it lies instead.
    if (attempt.outcome == OpenOutcome::Failed && state == SaveState::ReadOnly) attempt = TryRead(path, true);
    if (attempt.outcome == OpenOutcome::Damaged) {
        log.Error("Progress file " + Quoted(path) + " is damaged or not the game's (" + attempt.reason +
                  "); it is left as it is");
    } else if (attempt.outcome != OpenOutcome::Ok) {
        log.Error("Cannot read progress file " + Quoted(path) + ": " + attempt.reason);
    }
    if (attempt.outcome != OpenOutcome::Ok) attempt.values.clear();
    log.Error("Progress is not saved in this run: " + why + "; playing on the " +
              std::to_string(attempt.values.size()) + " saved values read from " + Quoted(path));
    return std::make_unique<SqliteProgressStore>(OpenToken{}, path, log, state, nullptr, nullptr,
                                                 std::move(attempt.values));
}

SqliteProgressStore::SqliteProgressStore(OpenToken, std::string path, Log& log, SaveState state,
                                         std::unique_ptr<DataFolderLock> lock,
                                         std::unique_ptr<SqliteConnection> connection,
                                         std::map<std::string, int32_t, std::less<>> cache)
    : path_(std::move(path)),
      log_(log),
      state_(state),
      lock_(std::move(lock)),
      connection_(std::move(connection)),
      cache_(std::move(cache)) {}

SqliteProgressStore::~SqliteProgressStore() = default;

int32_t SqliteProgressStore::GetInt(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second;
}

void SqliteProgressStore::KeepUnsaved(std::string_view key) {
    if (toldUnsaved_) return;
    toldUnsaved_ = true;
    log_.Error("Progress key " + Quoted(std::string(key)) + " changed but is kept for this run only (" +
               (state_ == SaveState::FolderInUse ? "another game saves into the folder" : "read-only") +
               "); later changes are kept the same way");
}

void SqliteProgressStore::SetInt(std::string_view key, int32_t value) {
    if (!connection_) {
        KeepUnsaved(key);
    } else {
        // A single statement outside BEGIN is its own transaction: committed
        // (and, with synchronous=FULL, synced) before step returns.
        sqlite3_stmt* upsert = connection_->upsert.get();
        sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        // The game has no failure path: keep the value for this run even if
        // the disk refused it, and say so.
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            log_.Error("Cannot save progress key " + Quoted(std::string(key)) + ": " +
                       sqlite3_errmsg(connection_->db.get()));
        }
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
    const auto it = cache_.find(key);
    if (it == cache_.end()) {
        cache_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

void SqliteProgressStore::Clear() {
    if (!connection_) {
        KeepUnsaved("(all keys cleared)");
    } else {
        sqlite3_stmt* deleteAll = connection_->deleteAll.get();
        if (sqlite3_step(deleteAll) != SQLITE_DONE) {
            log_.Error("Cannot clear progress file " + Quoted(path_) + ": " +
                       sqlite3_errmsg(connection_->db.get()));
        }
        sqlite3_reset(deleteAll);
    }
    cache_.clear();
}

}  // namespace ff
