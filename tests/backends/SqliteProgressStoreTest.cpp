/*
 * Exercises SqliteProgressStore on real files: values kept across a reopen, damaged or foreign
 * files moved aside, a folder in use or not writable, and a process killed straight after a write.
 * The usual path is to open a store in a fresh TempDir, write, destroy the store so that its lock
 * is released, then reopen and compare. A RecordingLog goes into each Open, and many tests count
 * its lines, because staying quiet is part of the expected behaviour. Two tests fork, one to run
 * under binding file permissions and one to have a process to kill.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>

#include "FilePermissionsApply.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/sqlite/DataDirectory.hpp"
#include "platform/store/sqlite/SqliteProgressStore.hpp"

namespace ff {
namespace {

namespace fs = std::filesystem;

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
  public:
    explicit TempDir(const fs::path& parent = fs::temp_directory_path()) {
        std::string pattern = (parent / "ff-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string. On failure
        // path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        // The overload with an error code does not report failures by throwing, which would end
        // the program if it escaped a destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, so the bytes are flushed and
    // the file is closed before the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keeps only Error lines, so the result can be empty although the log is not; Lines below takes
// every level.
std::string Errors(const RecordingLog& log) {
    std::string all;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) all += line.text + "\n";
    }
    return all;
}

TEST(SqliteProgressStore, KeepsEveryValueAndKeyExactlyAcrossReopen) {
    TempDir dir;
    const std::string path = (dir / "saves" / "progress.db").string();  // folder made on open
    // Covers both ends of the int32_t range and keys with quotes and semicolons. Such a key pasted
    // into the SQL text as it is would end the string early and break or change the statement.
    const std::map<std::string, int32_t> expected = {
        {"Money", 1250},
        {"LevelsComplete", -1},
        {"Low", INT32_MIN},
        {"High", INT32_MAX},
        {"Zero", 0},
        {"x'); DROP TABLE progress; --", 7},
        {"\"quoted\" key;", -42},
    };
    RecordingLog log;
    {
        auto store = SqliteProgressStore::Open(path, log);
        ASSERT_NE(store, nullptr) << Errors(log);
        store->SetInt("Money", 3);  // replaced below
        for (const auto& [key, value] : expected)
            store->SetInt(key, value);
        EXPECT_EQ(store->All(), expected);
    }
    // The first store is gone with its block, so these values can only come from the file.
    auto store = SqliteProgressStore::Open(path, log);
    ASSERT_NE(store, nullptr) << Errors(log);
    EXPECT_EQ(store->All(), expected);
    EXPECT_EQ(store->GetInt("Low"), INT32_MIN);
    // A missing key reads as 0, just like the stored "Zero"; only All tells the two apart.
    EXPECT_EQ(store->GetInt("Never written"), 0);
    EXPECT_TRUE(log.Lines().empty()) << Errors(log);
}

TEST(SqliteProgressStore, ClearForgetsEveryKeyOnDisk) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    RecordingLog log;
    {
        auto store = SqliteProgressStore::Open(path, log);
        ASSERT_NE(store, nullptr);
        store->SetInt("Money", 10);
        store->SetInt("Tutorial", 1);
        store->Clear();
        EXPECT_EQ(store->GetInt("Money"), 0);
        // Written after Clear to show that the store still saves. On reopening, "Coins" must be
        // the only key, so the clearing has to have reached the file as well.
        store->SetInt("Coins", 4);
    }
    auto store = SqliteProgressStore::Open(path, log);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{"Coins", 4}}));
}

// Builds a real store file big enough to span several pages.
std::string ValidStoreBytes(const TempDir& dir) {
    const std::string path = (dir / "source.db").string();
    RecordingLog log;
    {
        auto store = SqliteProgressStore::Open(path, log);
        // Each key is 52 to 54 characters long, so 400 rows hold over 21,000 bytes of key text,
        // more than the four pages of 4096 bytes (16384) that the damage test requires.
        for (int i = 0; i < 400; ++i)
            store->SetInt("key number " + std::to_string(i) + std::string(40, 'k'), i);
    }  // closing checkpoints the log into the main file
    return ReadFile(path);
}

// A sound database whose "progress" table has another shape.
std::string ForeignDatabaseBytes(const TempDir& dir) {
    // SQLite finds nothing wrong with this file, so the store has to reject it for its columns and
    // not for damage.
    const std::string path = (dir / "foreign.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE progress (name TEXT, amount REAL); INSERT INTO progress VALUES ('a', 1.5)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(path);
}

// A database made by hand: `sql` run on a fresh file.
std::string DatabaseBytes(const TempDir& dir, const std::string& name, const char* sql) {
    const std::string path = (dir / name).string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadFile(path);
}

TEST(SqliteProgressStore, DamagedFileIsMovedAsideAndPlayStartsEmpty) {
    TempDir dir;
    const std::string valid = ValidStoreBytes(dir);
    // The damage below ends at byte 12288, and this makes sure that it lies well inside the file.
    ASSERT_GT(valid.size(), 4u * 4096u);
    std::string damagedPage = valid;
    // Overwrites the second and third blocks of 4096 bytes. The first block, with the file header,
    // stays whole, so the file still looks like a database from its start.
    for (size_t i = 4096; i < 3 * 4096; ++i)
        damagedPage[i] = static_cast<char>(i * 37);

    struct Case {
        const char* name;
        std::string bytes;
        // Puts a "-wal" file beside the database, to check that the two are moved together.
        bool withLog;
    };
    // From the foreign table on, the files are sound databases, so looking for damage alone would
    // not catch them. STRICT is not enough either: it accepts 5000000000 as a 64-bit INTEGER,
    // which does not fit an int32_t. The view answers a SELECT like a table but cannot be written
    // to directly.
    const Case cases[] = {
        {"garbage", std::string(3000, '\x5a'), true},
        {"truncated", valid.substr(0, valid.size() / 2), false},
        {"damaged pages", damagedPage, false},
        {"foreign table", ForeignDatabaseBytes(dir), false},
        // Our columns, but every write would fail at prepare (no key to upsert on).
        {"no primary key",
         DatabaseBytes(
             dir, "nokey.db",
             "CREATE TABLE progress (key TEXT, value INTEGER); INSERT INTO progress VALUES ('Money', 5)"),
         false},
        // Would read 5000000000 as 705032704 and "two" as 0.
        {"untyped values",
         DatabaseBytes(dir, "untyped.db",
                       "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                       "INSERT INTO progress VALUES ('Money', 5000000000), ('Coins', 'two')"),
         false},
        {"no range check",
         DatabaseBytes(dir, "unchecked.db",
                       "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) STRICT;"
                       "INSERT INTO progress VALUES ('Money', 5000000000)"),
         false},
        {"a view of that name",
         DatabaseBytes(dir, "view.db", "CREATE VIEW progress AS SELECT 'Money' AS key, 5 AS value"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so the scan below cannot find a file moved aside by an earlier
        // case.
        TempDir caseDir;
        const fs::path path = caseDir / "progress.db";
        WriteFile(path, c.bytes);
        if (c.withLog) WriteFile(path.string() + "-wal", "old log");

        RecordingLog log;
        auto store = SqliteProgressStore::Open(path.string(), log);
        ASSERT_NE(store, nullptr) << Errors(log);
        EXPECT_TRUE(store->All().empty());

        ASSERT_EQ(log.Lines().size(), 1u) << Errors(log);
        const std::string& line = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_NE(line.find(path.string()), std::string::npos) << line;
        fs::path moved;
        for (const auto& entry : fs::directory_iterator(caseDir.Path())) {
            const std::string name = entry.path().filename().string();
            // regex_match needs the whole name to fit, so a moved file ending in "-wal" is passed
            // over and the database itself is found.
            if (std::regex_match(name, std::regex(R"(progress\.db\.corrupt-\d+)"))) moved = entry.path();
        }
        ASSERT_FALSE(moved.empty());
        EXPECT_NE(line.find(moved.string()), std::string::npos) << line;
        // Compared inside EXPECT_TRUE, so a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadFile(moved) == c.bytes) << "the moved file was changed";
        if (c.withLog) {
            // SQLite finds a log by the database's name plus "-wal", so the moved pair has to keep
            // matching names. A log left behind would lie beside the fresh database.
            EXPECT_EQ(ReadFile(moved.string() + "-wal"), "old log");
        }

        // The fresh file is a working store.
        store->SetInt("Money", 5);
        // Needed before the next line: an assignment alone would run Open while the old store
        // still held the lock.
        store.reset();
        store = SqliteProgressStore::Open(path.string(), log);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Money"), 5);
        EXPECT_EQ(log.Lines().size(), 1u) << Errors(log);
    }
}

TEST(SqliteProgressStore, UnusableFolderGivesNullAndAnErrorLine) {
    TempDir dir;
    WriteFile(dir / "plain-file", "x");
    RecordingLog log;
    // A regular file where the folder should be: fails even for root.
    EXPECT_EQ(SqliteProgressStore::Open((dir / "plain-file" / "progress.db").string(), log), nullptr);
    EXPECT_FALSE(EnsureDirectory((dir / "plain-file" / "sub").string()));
    // EnsureDirectory takes no log, so the one line comes from Open.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("plain-file"), std::string::npos);
}

std::string Lines(const RecordingLog& log) {
    std::string all;
    for (const LogLine& line : log.Lines())
        all += line.text + "\n";
    return all;
}

TEST(SqliteProgressStore, ASecondStoreOnTheFolderReadsTheProgressButSavesNothingAndSaysSo) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    RecordingLog firstLog;
    auto first = SqliteProgressStore::Open(path, firstLog);
    ASSERT_NE(first, nullptr) << Errors(firstLog);
    EXPECT_EQ(first->State(), SqliteProgressStore::SaveState::Saving);
    // Saved before the second store opens, so that the second one can read it.
    first->SetInt("Money", 300);

    RecordingLog secondLog;
    auto second = SqliteProgressStore::Open(path, secondLog);
    ASSERT_NE(second, nullptr) << Errors(secondLog);
    EXPECT_EQ(second->State(), SqliteProgressStore::SaveState::FolderInUse);
    EXPECT_EQ(second->GetInt("Money"), 300) << "plays on what is saved";
    ASSERT_EQ(secondLog.Lines().size(), 1u) << Lines(secondLog);
    EXPECT_NE(secondLog.Lines()[0].text.find("Progress is not saved in this run: another running game"),
              std::string::npos)
        << Lines(secondLog);
    second->SetInt("Money", 5300);  // the F key in the second game
    second->SetInt("Coins", 4);
    EXPECT_EQ(second->GetInt("Money"), 5300) << "kept for this run";
    // One line came from opening and one from the first unsaved change; the change to "Coins" adds
    // none.
    EXPECT_EQ(secondLog.Lines().size(), 2u) << "the first unsaved change is told once: " << Lines(secondLog);
    first->SetInt("Money", 450);  // the first game goes on saving
    second.reset();
    // The first store holds the lock, so it must be gone before the reopen, or the state would be
    // FolderInUse again.
    first.reset();

    RecordingLog log;
    auto reopened = SqliteProgressStore::Open(path, log);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->State(), SqliteProgressStore::SaveState::Saving) << "the lock went with the first";
    // 450 is the first store's last value. Neither 5300 nor "Coins" from the second store may
    // appear.
    EXPECT_EQ(reopened->All(), (std::map<std::string, int32_t>{{"Money", 450}}));
    EXPECT_TRUE(log.Lines().empty()) << Lines(log);
}

// Runs `body` in a child process that cannot write where root could: file
// permissions bind it even when the tests run as root. Returns the body's
// exit code (0: its checks passed) and what it wrote to the pipe.
int InUnprivilegedChild(const std::function<int(std::string&)>& body, std::string& said) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(pipeFds[0]);
        // 90 and 91 lie outside the codes 1 to 5 that the body returns, so a failed setup can be
        // told from a failed check.
        if (!ff::test::MakeFilePermissionsApply()) _exit(90);
        std::string text;
        const int code = body(text);
        if (write(pipeFds[1], text.data(), text.size()) < 0) _exit(91);
        // _exit skips the exit handlers and static destructors that the child copied from the test
        // process.
        _exit(code);
    }
    // While the parent keeps its own write end open, read never reports the end of the pipe and
    // the loop below would not finish.
    close(pipeFds[1]);
    char buffer[512];
    // Reads to the end before waiting for the child. Waiting first could lock up both sides, if
    // the child were blocked on a full pipe.
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PermissionCase {
    const char* what;
    fs::perms folder;
    fs::perms file;
    fs::perms lock;  // the lock file beside it
    bool saves;
};

TEST(SqliteProgressStore, AReadOnlyFolderOrFileIsReadAndNothingIsSaved) {
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs its execute bit to be entered. Without it even reading the database would
    // fail, and the cases could not tell read-only from unreachable.
    const fs::perms enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // In the last case only the lock file is read-only. The folder and the database can still be
    // written, so saving is expected to work.
    const PermissionCase cases[] = {
        {"read-only folder", readable | enterable, readable, readable, false},
        // SQLite would open the file for writing and fail at its first journal.
        {"read-only folder, writable files", readable | enterable, fs::perms::all, fs::perms::all, false},
        {"read-only file", fs::perms::all, readable, readable, false},
        {"lock file left by another user", fs::perms::all, fs::perms::all, readable, true},
    };
    for (const PermissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = (dir / "progress.db").string();
        {
            RecordingLog log;
            auto store = SqliteProgressStore::Open(path, log);
            ASSERT_NE(store, nullptr);
            store->SetInt("Money", 1250);
            store->SetInt("Tutorial", 1);
        }  // closed in WAL mode: a read-only folder gets no shared-memory file
        const std::string before = ReadFile(path);
        fs::permissions(path + ".lock", c.lock);
        fs::permissions(path, c.file);
        fs::permissions(dir.Path(), c.folder);

        std::string said;
        // Assertions made in the child would not reach the parent's test result, so each check has
        // its own exit code and the log text comes back through the pipe.
        const int code = InUnprivilegedChild(
            [&](std::string& text) {
                RecordingLog log;
                auto store = SqliteProgressStore::Open(path, log);
                text = Lines(log);
                if (store == nullptr) return 1;
                const auto expected = c.saves ? SqliteProgressStore::SaveState::Saving
                                              : SqliteProgressStore::SaveState::ReadOnly;
                if (store->State() != expected) return 2;
                if (store->All() != std::map<std::string, int32_t>{{"Money", 1250}, {"Tutorial", 1}})
                    return 3;
                store->SetInt("Money", 6250);
                if (store->GetInt("Money") != 6250) return 4;
                text = Lines(log);
                // A read-only store logs one line on opening and one for the first unsaved change;
                // a saving store logs none.
                return log.Lines().size() == (c.saves ? 0u : 2u) ? 0 : 5;
            },
            said);
        // Restored before any check, because files cannot be removed from a folder without write
        // permission and TempDir has to clean up.
        fs::permissions(dir.Path(), fs::perms::owner_all);
        EXPECT_EQ(code, 0) << said;
        if (c.saves) {
            RecordingLog log;
            auto store = SqliteProgressStore::Open(path, log);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->GetInt("Money"), 6250);
            // This case did change the file, so the comparison with `before` must not run.
            continue;
        }
        EXPECT_NE(said.find("Progress is not saved in this run: "), std::string::npos) << said;
        EXPECT_NE(said.find("cannot be written"), std::string::npos) << said;
        EXPECT_TRUE(ReadFile(path) == before) << "nothing was written";
    }
}

TEST(DataDirectory, DefaultFolderIsCreatedUnderTheUserDataFolder) {
    TempDir dir;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const std::string folder = DefaultDataDirectory();
    // The variable is put back before the first fatal check, so a failure cannot leave later tests
    // pointing at a removed folder.
    if (old != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    ASSERT_TRUE(folder.starts_with(dir.Path().string())) << folder;
    EXPECT_TRUE(fs::is_directory(folder));
    // A folder that already exists counts as success.
    EXPECT_TRUE(EnsureDirectory(folder));
}

// Each round a child process opens the store, writes the round number, tells
// us SetInt returned and sleeps; we kill it at once with SIGKILL and reopen.
TEST(SqliteProgressStore, WrittenValueSurvivesSigkillRightAfterTheWrite) {
    TempDir dir;
    const std::string path = (dir / "progress.db").string();
    for (int round = 1; round <= 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RecordingLog childLog;
            auto store = SqliteProgressStore::Open(path, childLog);
            if (store == nullptr) _exit(2);
            store->SetInt("Money", round);
            // Sent only after SetInt has returned, so the parent cannot kill the child before the
            // write is reported as done.
            const char done = 1;
            if (write(pipeFds[1], &done, 1) != 1) _exit(3);
            // The child never leaves this loop, so the store's destructor does not run and no
            // orderly close can help the value reach the file.
            for (;;)
                pause();
        }
        // With this end closed, read returns 0 if the child dies early instead of waiting for
        // ever.
        close(pipeFds[1]);
        char done = 0;
        const ssize_t got = read(pipeFds[0], &done, 1);
        // The child is killed and collected before the assertions, so a failed check leaves no
        // process behind.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_EQ(got, 1) << "child ended before writing in round " << round << ", status " << status;
        // Shows that the child was still running when it was killed; an exit of its own would make
        // the round meaningless.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        RecordingLog log;
        auto store = SqliteProgressStore::Open(path, log);
        ASSERT_NE(store, nullptr) << Errors(log);
        ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << Errors(log);
        // All rounds share one file, so a lost write would show as the previous number: round 57
        // would read 56.
        ASSERT_EQ(store->GetInt("Money"), round);
    }
}

}  // namespace
}  // namespace ff
