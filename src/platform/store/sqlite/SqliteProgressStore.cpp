#include "platform/store/sqlite/SqliteProgressStore.hpp"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/store/sqlite/DataDirectory.hpp"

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
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM progress";
constexpr const char* kUpsert =
    "INSERT INTO progress (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
    "excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM progress";

enum class OpenOutcome { Ok, Damaged, Failed };

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

struct SqliteConnection {
    // Statements are declared after the connection so they are finalised first.
    DbPtr db;
    StatementPtr upsert;
    StatementPtr deleteAll;
};

namespace {

struct Attempt {
    OpenOutcome outcome = OpenOutcome::Failed;
    std::string reason;
    std::unique_ptr<SqliteConnection> connection;
    std::map<std::string, int32_t, std::less<>> values;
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

// Names of the columns of the progress table, space-separated; empty when
// there is no such table yet.
int TableColumns(sqlite3* db, std::string& columns) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(progress)", -1, &raw, nullptr);
    const StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(raw, 1);
        columns += (columns.empty() ? "" : " ") +
                   std::string(name != nullptr ? reinterpret_cast<const char*>(name) : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Prepare(sqlite3* db, const char* sql, StatementPtr& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Garbage is recognised before SQLite opens the file: SQLite would tidy away
// the -wal and -shm beside it on close, and they belong to the evidence.
bool HasDatabaseHeader(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || std::filesystem::file_size(path, ec) == 0) return true;
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                        'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[sizeof kMagic] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return true;  // let SQLite report why it cannot be read
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0;
}

Attempt TryOpen(const std::string& path, std::string& warning) {
    if (!HasDatabaseHeader(path)) return Fail(OpenOutcome::Damaged, "no database header");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto connection = std::make_unique<SqliteConnection>();
    connection->db.reset(raw);
    if (rc != SQLITE_OK) return FailFrom(rc, raw);
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed the check, closing must not checkpoint the
    // log into it: a damaged file is moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only, so it runs before the journal switch writes to the file.
    std::string check;
    rc = ExecText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (check != "ok") {
        for (char& c : check) {
            if (c == '\n') c = ' ';  // the report stays one log line
        }
        return Fail(OpenOutcome::Damaged, "quick_check: " + check);
    }

    // Also before any write: a table of our name in another shape is not our file.
    std::string columns;
    rc = TableColumns(db, columns);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (!columns.empty() && columns != "key value") {
        return Fail(OpenOutcome::Damaged, "table \"progress\" has the columns " + columns);
    }

    std::string mode;
    rc = ExecText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return FailFrom(rc, db);
    if (mode != "wal") warning = "journal stays in mode " + Quoted(mode) + " (no WAL on this file system)";
    // FULL syncs the log at every commit: a returned write survives power loss.
    std::string ignored;
    rc = ExecText(db, "PRAGMA synchronous=FULL", ignored);
    if (rc != SQLITE_OK) return FailFrom(rc, db);

    rc = ExecText(db, kCreateTable, ignored);
    if (rc != SQLITE_OK) return FailFrom(rc, db);

    StatementPtr select;
    rc = Prepare(db, kSelectAll, select);
    if (rc == SQLITE_OK) rc = Prepare(db, kUpsert, connection->upsert);
    if (rc == SQLITE_OK) rc = Prepare(db, kDeleteAll, connection->deleteAll);
    if (rc != SQLITE_OK) return FailFrom(rc, db);

    Attempt attempt;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select.get(), 0);
        const int length = sqlite3_column_bytes(select.get(), 0);
        attempt.values[std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(length))] =
            static_cast<int32_t>(sqlite3_column_int64(select.get(), 1));
    }
    if (rc != SQLITE_DONE) return FailFrom(rc, db);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.outcome = OpenOutcome::Ok;
    attempt.connection = std::move(connection);
    return attempt;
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
        log.Error("Cannot create or write the progress folder " + Quoted(folder));
        return nullptr;
    }

    std::string warning;
    Attempt attempt = TryOpen(path, warning);
    if (attempt.outcome == OpenOutcome::Damaged) {
        const std::string reason = attempt.reason;
        attempt = {};  // closes the file before it is renamed
        std::string movedTo;
        if (!MoveAside(path, movedTo)) {
            log.Error("Progress file " + Quoted(path) + " is damaged (" + reason +
                      ") and cannot be moved aside");
            return nullptr;
        }
        log.Error("Progress file " + Quoted(path) + " is not a valid database (" + reason +
                  "); moved it to " + Quoted(movedTo) + " and started with empty progress");
        attempt = TryOpen(path, warning);
    }
    if (attempt.outcome != OpenOutcome::Ok) {
        log.Error("Cannot open progress file " + Quoted(path) + ": " + attempt.reason);
        return nullptr;
    }
    if (!warning.empty()) log.Error("Progress file " + Quoted(path) + ": " + warning);
    return std::make_unique<SqliteProgressStore>(OpenToken{}, path, log, std::move(attempt.connection),
                                                 std::move(attempt.values));
}

SqliteProgressStore::SqliteProgressStore(OpenToken, std::string path, Log& log,
                                         std::unique_ptr<SqliteConnection> connection,
                                         std::map<std::string, int32_t, std::less<>> cache)
    : path_(std::move(path)), log_(log), connection_(std::move(connection)), cache_(std::move(cache)) {}

SqliteProgressStore::~SqliteProgressStore() = default;

int32_t SqliteProgressStore::GetInt(std::string_view key) const {
    const auto it = cache_.find(key);
    return it == cache_.end() ? 0 : it->second;
}

void SqliteProgressStore::SetInt(std::string_view key, int32_t value) {
    // A single statement outside BEGIN is its own transaction: committed (and,
    // with synchronous=FULL, synced) before step returns.
    sqlite3_stmt* upsert = connection_->upsert.get();
    sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    // The game has no failure path: keep the value for this run even if the
    // disk refused it, and say so.
    if (sqlite3_step(upsert) != SQLITE_DONE) {
        log_.Error("Cannot save progress key " + Quoted(std::string(key)) + ": " +
                   sqlite3_errmsg(connection_->db.get()));
    }
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    const auto it = cache_.find(key);
    if (it == cache_.end()) {
        cache_.emplace(std::string(key), value);
    } else {
        it->second = value;
    }
}

void SqliteProgressStore::Clear() {
    sqlite3_stmt* deleteAll = connection_->deleteAll.get();
    if (sqlite3_step(deleteAll) != SQLITE_DONE) {
        log_.Error("Cannot clear progress file " + Quoted(path_) + ": " +
                   sqlite3_errmsg(connection_->db.get()));
    }
    sqlite3_reset(deleteAll);
    cache_.clear();
}

}  // namespace ff
