/*
 * Runs PlayerPrefs, a keyed store of ints, floats and strings, against real files in temporary
 * folders, and checks both what the running process reads and what the file holds. Most tests open
 * a folder, write, save and reopen, because closing drops the in-memory values and a later read
 * then has to come from prefs.db. PlayerPrefs is state of the whole process, so the fixture closes
 * it after each test, and tests that need a second game, fewer rights or a sudden death fork a
 * child that reports through a pipe. Other tests open the file with SQLite directly, to plant rows
 * or hold its lock.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "support/TempDir.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Yields an empty string when the file cannot be opened, so callers that care check first that it
// is a regular file, or that the result is not empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content but keeps the mode of a file that already exists. Empty bytes still
// create the file, with length zero.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Says where two byte strings part instead of printing both.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    // The four-iterator form stops at the shorter string. When one is a prefix of the other the
    // reported offset is the shorter length: "abc" against "abcd" differs at 3.
    auto at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first;
    return ::testing::AssertionFailure() << actual.size() << " bytes against " << expected.size()
                                         << " expected, first difference at " << (at - actual.begin());
}

// The mask drops the file type bits that stat puts in the same field, so a regular file with
// st_mode 0100600 compares equal to 0600.
mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

// A failed ASSERT returns from this helper only. The calling test is marked as failed but runs on.
// One call may hold several statements separated by semicolons.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// The player in the tests that take rights away: "nobody" when the tests run as root (as CI does), since root
// opens any file whatever its mode; the current user otherwise.
constexpr uid_t kPlayerUid = 65534;

// Changes nothing for an ordinary user, who already owns the files and may not give them away. The
// player's number serves as the group id too.
void GiveToPlayer(const fs::path& path) {
    if (RunningAsRoot()) {
        ASSERT_EQ(::chown(path.c_str(), kPlayerUid, kPlayerUid), 0) << path << ": " << std::strerror(errno);
    }
}

// What a child process reports of its PlayerPrefs::Open.
struct ChildOpen {
    // The defaults describe a child that reported nothing: -1 is no exit code a process can give,
    // and Failed keeps a missing report from reading as a successful open.
    int exitCode = -1;
    PlayerPrefs::OpenStatus status = PlayerPrefs::OpenStatus::Failed;
    std::string message;
};

// Runs Open in a forked child, as the player (see kPlayerUid) or as this user, so the parent's store and rights
// stay as they were. The child writes the status byte and the message to a pipe; exit codes 100 and up mean the
// child could not run.
ChildOpen OpenInChild(const std::string& folder, bool asPlayer) {
    ChildOpen result;
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return result;
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        Log::SetConsoleLevel(LogLevel::Error);
        // The order matters: once setuid has given up root, setgroups and setgid would be refused.
        // Clearing the extra groups keeps root's groups from still granting access. For a user who
        // is not root the condition stops early and nothing changes.
        if (asPlayer && RunningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kPlayerUid) != 0 || ::setuid(kPlayerUid) != 0)) {
            // _exit skips the exit handlers and the flushing of output buffers copied from the
            // parent, which would otherwise print test output twice.
            _exit(100);
        }
        PlayerPrefs::OpenResult opened = PlayerPrefs::Open(folder);
        // The status byte comes first and is sent even when the message is empty, so the parent
        // can tell a report from a child that died before writing one.
        std::string out = std::string(1, static_cast<char>(opened.status)) + opened.message;
        bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        PlayerPrefs::Close();
        _exit(written ? 0 : 101);
    }
    ::close(fds[1]);
    // The pipe is drained before waitpid, since a child blocked on a full pipe would never exit.
    // The loop ends when no write end is left open, which is why the parent closes its own copy
    // before reading.
    std::string out;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal is folded in above 128, as shells do: SIGKILL, number 9, gives 137. A
    // crash therefore cannot pass for exit code 0.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!out.empty()) {
        result.status = static_cast<PlayerPrefs::OpenStatus>(out[0]);
        result.message = out.substr(1);
    }
    return result;
}

// The status may come from a byte read off a pipe and cast, so a value outside the enumerators is
// possible and prints as "?".
const char* StatusName(PlayerPrefs::OpenStatus status) {
    switch (status) {
        case PlayerPrefs::OpenStatus::Opened:
            return "Opened";
        case PlayerPrefs::OpenStatus::InUse:
            return "InUse";
        case PlayerPrefs::OpenStatus::NoAccess:
            return "NoAccess";
        case PlayerPrefs::OpenStatus::Failed:
            return "Failed";
    }
    return "?";
}

// Each test gets a new fixture object and with it a folder of its own, so no test sees the keys of
// another.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well, and before `dir` is destroyed, so the store lets go of
    // its files while their folder still belongs to the test.
    void TearDown() override { PlayerPrefs::Close(); }

    fs::path File() const { return dir.Path() / "prefs.db"; }

    // Close commits whatever is pending, so a value found afterwards proves that the file holds
    // it, not that an earlier Save put it there. Tests that are about Save therefore assert its
    // result first.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    }

    testing_support::TempDir dir;
};

// Reads each key through all three getters, since a read of the wrong kind must give the default
// and convert nothing: "numericString" holds "7", yet GetInt still answers 42.
TEST_F(PlayerPrefsTest, TypedReadGivesTheValueOnlyForItsOwnKind) {
    struct Case {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults are 42, 4.5 and "default": a row with one of those means the read fell back.
    const Case cases[] = {
        {"missing", 42, 4.5f, "default"}, {"int", 7, 4.5f, "default"},        {"zeroInt", 0, 4.5f, "default"},
        {"float", 42, 2.25f, "default"},  {"zeroFloat", 42, 0.0f, "default"}, {"string", 42, 4.5f, "hello"},
        {"numericString", 42, 4.5f, "7"}, {"emptyString", 42, 4.5f, ""},
    };
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("int", 7);
    // Zeros and the empty string are stored on purpose: a store that took them for "not set" would
    // answer 42, 4.5 or "default" here.
    PlayerPrefs::SetInt("zeroInt", 0);
    PlayerPrefs::SetFloat("float", 2.25f);
    PlayerPrefs::SetFloat("zeroFloat", 0.0f);
    PlayerPrefs::SetString("string", "hello");
    PlayerPrefs::SetString("numericString", "7");
    PlayerPrefs::SetString("emptyString", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    // The first pass reads what the running process holds in memory, the second what was loaded
    // from the file. Both have to give the same answers.
    for (bool reopened : {false, true}) {
        if (reopened) {
            Reopen();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (reopened ? " after reopening" : " from the cache"));
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 42), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, 4.5f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "default"), c.asString);
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), std::strcmp(c.key, "missing") != 0);
        }
    }
}

TEST_F(PlayerPrefsTest, ValuesComeBackBitForBitAfterReopening) {
    const std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {-0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The explicit length of 10 counts the NUL in the middle (3 + 1 + 6). Without it the string
    // would end at "nul" and the test would lose its point.
    const std::string strings[] = {std::string("nul\0inside", 10), "\xff\xfe not UTF-8", "Grüße, 世界",
                                   "'); DROP TABLE prefs; --", std::string(100000, 'x')};
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    for (size_t i = 0; i < std::size(ints); ++i) {
        PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    }
    // NaN stays out of the array because it is checked only for being NaN, not for its exact bits.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (size_t i = 0; i < std::size(strings); ++i) {
        PlayerPrefs::SetString("string" + std::to_string(i), strings[i]);
    }
    // Keys are parameters too, so quotes and odd bytes in them are just bytes.
    PlayerPrefs::SetString("key with ' quote", "quoted");
    // A key of four bytes, k, NUL, e, y. The later check that "k" does not exist shows that keys
    // are not cut at the NUL.
    PlayerPrefs::SetInt(std::string("k\0ey", 4), 5);
    // The empty key is an ordinary key with a value of its own.
    PlayerPrefs::SetInt("", 6);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();

    for (size_t i = 0; i < std::size(ints); ++i) {
        // The default differs from every stored value, so a key that was lost cannot pass by
        // accident.
        EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i), 12345), ints[i]) << "int " << i;
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Compared as bits because -0.0f == 0.0f is true: a store that dropped the sign would pass
        // a plain comparison.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("float" + std::to_string(i), 12345.0f)),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i;
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1.0f)));
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(PlayerPrefs::GetString("string" + std::to_string(i)), strings[i]) << "string " << i;
    }
    EXPECT_EQ(PlayerPrefs::GetString("key with ' quote"), "quoted");
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("k\0ey", 4)), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt(""), 6);
}

TEST_F(PlayerPrefsTest, OverwritingWithAnotherKindReplacesTheOldValue) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("a", "text");
    PlayerPrefs::SetFloat("b", 1.5f);
    ASSERT_TRUE(PlayerPrefs::Save());
    // "b" is already saved as a float, so its kind changes from one transaction to the next, while
    // "a" changed its kind within a single one.
    PlayerPrefs::SetInt("b", 2);
    // Back and forth inside one transaction: the last kind wins in the file too.
    PlayerPrefs::SetFloat("c", 0.0f);
    // The two zeros compare equal, so a store that skipped writes of an "unchanged" value by ==
    // would lose this one. The signbit check below catches that.
    PlayerPrefs::SetFloat("c", -0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Reopening at the end of the pass makes the first pass read the cache and the second the
    // file.
    for (const char* phase : {"from the cache", "after reopening"}) {
        SCOPED_TRACE(phase);
        // Getting the default back shows that the int is gone and does not live on beside the
        // string under the same key.
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        EXPECT_EQ(PlayerPrefs::GetString("a"), "text");
        EXPECT_EQ(PlayerPrefs::GetFloat("b", -1.0f), -1.0f);
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("c", 1.0f)));
        Reopen();
    }
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesOnlyThatKey) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetInt("kept", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The key is already in the file, so the deletion has to reach the file as well as the cache.
    // Deleting an unknown key must leave the following Save able to succeed.
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("gone", -1), -1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);

    // Deleted and written again before the save: the write is what stays.
    PlayerPrefs::DeleteKey("kept");
    PlayerPrefs::SetString("kept", "back");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("kept"), "back");
}

TEST_F(PlayerPrefsTest, DeleteAllClearsTheStoreButNotLaterWrites) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::SetString("older", "x");
    ASSERT_TRUE(PlayerPrefs::Save());
    // At DeleteAll "old" and "older" are committed while this one is only pending, and all three
    // must go. "new" comes after it in the same transaction and must stay, so the order of the
    // changes has to be kept.
    PlayerPrefs::SetInt("unsaved", 3);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("new", 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("older"));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
}

// Rows this build cannot read (a later build's kind, a value of the wrong type) are skipped, never deleted.
TEST_F(PlayerPrefsTest, RowsItCannotReadAreSkippedAndKept) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("good", 1);
    PlayerPrefs::Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Three different ways to be unreadable: a kind of 9, text in a row whose kind is 0, the kind
    // of an int, and 1099511627776, which is 2 to the power of 40 and does not fit in 32 bits.
    Exec(db, "INSERT INTO prefs VALUES('future', 9, 'x'), ('textInInt', 0, 'x'), ('wideInt', 0, 1099511627776)");
    sqlite3_close(db);

    // Has to exist before Open, because the warnings about skipped rows are logged while the file
    // is loaded.
    LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
    for (const char* key : {"future", "textInInt", "wideInt"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, key)) << key;
    }
    // Writing to a key whose row was skipped must replace that row, not clash with it or add a
    // second one.
    PlayerPrefs::SetInt("future", 2);
    PlayerPrefs::Close();

    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // One readable row plus the three planted ones. "future" was overwritten in place, so it still
    // counts once.
    EXPECT_EQ(sqlite3_column_int(count, 0), 4);
    sqlite3_finalize(count);
    sqlite3_close(db);
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    EXPECT_EQ(PlayerPrefs::GetInt("future"), 2);
}

TEST_F(PlayerPrefsTest, CloseAndSwitchingFoldersCommitPendingWrites) {
    // Destroyed at the end of the test body, before TearDown closes the store, so the test has to
    // switch back to `dir` before it ends.
    testing_support::TempDir other;
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("closed", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("switched", 2);
    // Opened without a Close in between: the switch itself has to commit "switched" to the first
    // folder.
    ASSERT_TRUE(PlayerPrefs::Open(other.String()));
    EXPECT_FALSE(PlayerPrefs::HasKey("closed")) << "the second folder must not see the first one's keys";
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("closed"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("switched"), 2);
}

// Neither "a" nor "b" exists yet, so Open has to create more than one level.
TEST_F(PlayerPrefsTest, OpenCreatesMissingFolders) {
    fs::path nested = dir.Path() / "a" / "b";
    ASSERT_TRUE(PlayerPrefs::Open(nested.string()));
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Close();
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.db"));
}

TEST_F(PlayerPrefsTest, UseWhileClosedGivesDefaultsAndDropsWrites) {
    LogCapture capture;
    PlayerPrefs::SetInt("early", 1);
    PlayerPrefs::SetFloat("early", 1.0f);
    PlayerPrefs::SetString("early", "x");
    PlayerPrefs::DeleteKey("early");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::Save());
    // One error for each of the six calls above: three setters, two deletes and Save. The count is
    // taken before the reads, so it says nothing about what those log.
    EXPECT_EQ(capture.Count(LogLevel::Error), 6u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SetInt(\"early\") before Open"));
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
    EXPECT_EQ(PlayerPrefs::GetInt("early", 9), 9);

    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    // Writes made while closed are dropped, not queued up for the next Open.
    EXPECT_FALSE(PlayerPrefs::HasKey("early"));
    PlayerPrefs::SetInt("late", 2);
    PlayerPrefs::Close();
    // The cache must go with the file.
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::GetInt("late", 9), 9);
}

TEST_F(PlayerPrefsTest, FilesAreReadableByTheOwnerOnly) {
    struct Case {
        const char* name;
        bool existing;
    };
    for (const Case& c : {Case{"fresh", false}, Case{"existing 0644 file", true}}) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        fs::path file = folder.Path() / "prefs.db";
        // With no umask, anything not set explicitly would come out world-readable.
        mode_t previous = ::umask(0);
        if (c.existing) {
            // SQLite takes a file of zero length for a new database, so this one opens normally
            // and only its mode needs changing.
            WriteBytes(file, "");
            fs::permissions(file, fs::perms(0644));
        }
        // Results are kept and asserted later, because an ASSERT that left the test here would
        // leave the umask at 0 for the rest of the process.
        bool opened = static_cast<bool>(PlayerPrefs::Open(folder.String()));
        PlayerPrefs::SetString("token", "secret");
        bool saved = PlayerPrefs::Save();
        ::umask(previous);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(saved);
        // Checked while the store is open: SQLite removes the -wal and -shm files when the last
        // connection closes.
        for (fs::path path :
             {file, fs::path(file.string() + "-wal"), fs::path(file.string() + "-shm"), folder.Path() / "prefs.lock"}) {
            ASSERT_TRUE(fs::exists(path)) << path;
            EXPECT_EQ(ModeOf(path), 0600u) << path;
        }
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, DamagedFileIsSetAsideAndAFreshStoreOpens) {
    struct Case {
        const char* name;
        // Called with the path of a file that does not exist yet, in a new folder, and leaves a
        // damaged one there.
        std::function<void(const fs::path& file)> damage;
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& file) { WriteBytes(file, std::string(5000, '#') + "garbage"); }},
        {"damaged pages",
         [](const fs::path& file) {
             // Builds a healthy store first, so the damage hits real pages. An ASSERT in here
             // returns from the lambda only.
             ASSERT_TRUE(PlayerPrefs::Open(file.parent_path().string()));
             // 400 values of 100 bytes are 40,000 bytes, about ten pages of 4096, enough to pass
             // the size check below and to have a third page worth damaging.
             for (int i = 0; i < 400; ++i) {
                 PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             PlayerPrefs::Close();
             std::string bytes = ReadBytes(file);
             ASSERT_GT(bytes.size(), 4u * 4096);
             // Overwrites bytes 8192 to 12287, the third page. The header in the first page stays
             // intact, so the file still looks like a database and the damage shows only when its
             // pages are read.
             std::fill(bytes.begin() + 2 * 4096, bytes.begin() + 3 * 4096, '\xa5');
             WriteBytes(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        fs::path file = folder.Path() / "prefs.db";
        c.damage(file);
        // Read before Open, which moves the file away.
        std::string damagedBytes = fs::is_regular_file(file) ? ReadBytes(file) : "";

        LogCapture capture;
        ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be read"));
        // The new store starts empty and does not take over rows that might still be readable in
        // the damaged file.
        EXPECT_FALSE(PlayerPrefs::HasKey("key0"));
        fs::path aside = folder.Path() / "prefs.db.corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        if (fs::is_regular_file(aside)) {
            EXPECT_TRUE(SameBytes(ReadBytes(aside), damagedBytes)) << "the set-aside file must keep the player's bytes";
        }

        PlayerPrefs::SetInt("fresh", 1);
        // Limits the error count below to the second open, which has to find the fresh store
        // healthy and set nothing aside.
        capture.Clear();
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
        EXPECT_FALSE(fs::exists(folder.Path() / "prefs.db.corrupt-2"));
        PlayerPrefs::Close();
    }
}

TEST_F(PlayerPrefsTest, SecondDamagedFileDoesNotReplaceTheFirst) {
    WriteBytes(File(), std::string(5000, '1'));
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::Close();
    // Overwrites the fresh store that the first recovery created. The different fill shows which
    // copy ended up under which number.
    WriteBytes(File(), std::string(5000, '2'));
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    EXPECT_TRUE(SameBytes(ReadBytes(dir.Path() / "prefs.db.corrupt-1"), std::string(5000, '1')));
    EXPECT_TRUE(SameBytes(ReadBytes(dir.Path() / "prefs.db.corrupt-2"), std::string(5000, '2')));
}

// The WAL holds the latest saves of the damaged file; left behind, it would be lost to the player's copy.
TEST_F(PlayerPrefsTest, DamagedFileTakesItsWalAlong) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    for (int i = 0; i < 400; ++i) {
        PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Closing moves the 400 keys into the main file, so the WAL copied below holds just what was
    // saved after this point.
    Reopen();
    PlayerPrefs::SetInt("late", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Copied while the store is open, because the Close that follows removes the WAL.
    const std::string wal = ReadBytes(File().string() + "-wal");
    ASSERT_FALSE(wal.empty());
    PlayerPrefs::Close();
    // Damage every page but the header page, so some page the WAL does not cover is bad.
    std::string bytes = ReadBytes(File());
    std::fill(bytes.begin() + 4096, bytes.end(), '\xa5');
    WriteBytes(File(), bytes);
    // Puts the copied WAL back beside the damaged file, as a process that died without closing
    // would have left the pair.
    WriteBytes(File().string() + "-wal", wal);

    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    EXPECT_FALSE(PlayerPrefs::HasKey("late"));
    // Equal bytes also show that the WAL was not merged into the damaged file before it was set
    // aside.
    EXPECT_TRUE(SameBytes(ReadBytes(dir.Path() / "prefs.db.corrupt-1"), bytes));
    EXPECT_TRUE(SameBytes(ReadBytes(dir.Path() / "prefs.db.corrupt-1-wal"), wal));
}

// Setting aside a file the game merely cannot open would show the player an empty game while their progress sits
// untouched beside it: only SQLite's "not a database" or "corrupt" may do that. Everything else stops the open
// with a reason and leaves every byte where it was. Runs in a child as an unprivileged player, because root opens
// any file whatever its owner and mode.
TEST_F(PlayerPrefsTest, FileItCannotOpenIsLeftUntouched) {
    using Status = PlayerPrefs::OpenStatus;
    struct Case {
        const char* name;
        // Takes rights away after the folder was given to the player; may be empty.
        std::function<void(const fs::path& folder)> restrict;
        // Puts something else where prefs.db was, after the real store has been removed. Empty for
        // the cases that keep the store.
        std::function<void(const fs::path& folder)> replaceStore;
        Status expected;
        // A part of the message, not all of it. Cases that name just "prefs.db" leave the wording
        // of the reason open.
        const char* inMessage;
    };
    auto chmodTo = [](const fs::path& path, mode_t mode) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path << ": " << std::strerror(errno);
    };
    // In the read-only folder case both files stay writable for the player. What is barred is
    // creating new files beside them, and that alone has to end in NoAccess.
    const Case cases[] = {
        {"store file of another user (a run with raised rights)",
         [&](const fs::path& folder) {
             // As root the file goes back to root, and its owner-only mode shuts the player out.
             // An ordinary user cannot change the owner, so mode 0 shuts the file to that user
             // instead.
             if (RunningAsRoot()) {
                 ASSERT_EQ(::chown((folder / "prefs.db").c_str(), 0, 0), 0);
             } else {
                 chmodTo(folder / "prefs.db", 0);
             }
         },
         {},
         Status::NoAccess,
         "prefs.db: Permission denied"},
        {"read-only store file (0444)",
         [&](const fs::path& folder) { chmodTo(folder / "prefs.db", 0444); },
         {},
         Status::NoAccess,
         "prefs.db: Permission denied"},
        {"data folder and lock of another user",
         [&](const fs::path& folder) {
             if (RunningAsRoot()) {
                 ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
                 ASSERT_EQ(::chown((folder / "prefs.lock").c_str(), 0, 0), 0);
                 // With 0755 the player can enter and list the folder but create nothing in it.
                 // The expected message names the lock file, not the store, although prefs.db
                 // still belongs to the player.
                 chmodTo(folder, 0755);
             } else {
                 chmodTo(folder / "prefs.lock", 0);
             }
         },
         {},
         Status::NoAccess,
         "prefs.lock: Permission denied"},
        {"read-only data folder",
         [&](const fs::path& folder) { chmodTo(folder, 0555); },
         {},
         Status::NoAccess,
         "prefs.db"},
        {"database of another shape",
         {},
         [](const fs::path& folder) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
             // A healthy SQLite file whose prefs table has one column instead of three. It is not
             // corrupt, so it must be refused and not set aside.
             Exec(db, "CREATE TABLE prefs(x); INSERT INTO prefs VALUES(1)");
             sqlite3_close(db);
         },
         Status::Failed,
         "prefs.db"},
        {"folder in its place",
         {},
         [](const fs::path& folder) { fs::create_directory(folder / "prefs.db"); },
         Status::Failed,
         "prefs.db: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        fs::path file = folder.Path() / "prefs.db";
        ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
        PlayerPrefs::SetInt("progress", 41);
        PlayerPrefs::Close();
        if (c.replaceStore) {
            fs::remove(file);
            c.replaceStore(folder.Path());
        }
        // Done after everything has been built and before any right is taken away, so each case
        // starts from a folder the player could use in full.
        for (const fs::path& path : {folder.Path(), folder.Path() / "prefs.lock", file}) {
            GiveToPlayer(path);
        }
        // Read before `restrict`, which may take away this user's own right to read. A folder in
        // the file's place gives an empty string, which is not compared later.
        const std::string before = fs::is_regular_file(file) ? ReadBytes(file) : "";
        if (c.restrict) {
            c.restrict(folder.Path());
        }

        ChildOpen opened = OpenInChild(folder.String(), true);
        // Back to rights this user can clean up with.
        fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
        // Without root, mode 0 would keep this process from reading the file for the comparison
        // below.
        if (fs::is_regular_file(file)) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        }
        // Asserted first because a child that could not run leaves the status at Failed, which two
        // of the cases expect.
        ASSERT_EQ(opened.exitCode, 0) << "the child could not run as the player";
        EXPECT_EQ(opened.status, c.expected) << StatusName(opened.status) << ": " << opened.message;
        EXPECT_NE(opened.message.find(c.inMessage), std::string::npos) << opened.message;
        EXPECT_FALSE(fs::exists(folder.Path() / "prefs.db.corrupt-1")) << "a file that is only shut must stay in place";
        if (fs::is_regular_file(file)) {
            EXPECT_TRUE(SameBytes(ReadBytes(file), before));
        }
        // The cases that replaced the store removed the saved progress with it, so there is
        // nothing to look for.
        if (!c.replaceStore) {
            ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
            EXPECT_EQ(PlayerPrefs::GetInt("progress"), 41) << "the player's progress is still there";
            PlayerPrefs::Close();
        }
    }
}

// Two games on one folder each commit over the other's cached state and lose writes. The second one is refused at
// once, and the folder is free again as soon as the first closes (or dies).
TEST_F(PlayerPrefsTest, SecondGameOnTheFolderIsRefusedAtOnce) {
    // `ready` carries one byte from the child once its store is open. `release` carries no data:
    // the parent closes its end, and the end of input tells the child to finish.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        Log::SetConsoleLevel(LogLevel::Error);
        if (!PlayerPrefs::Open(dir.String())) {
            _exit(2);
        }
        // Not followed by a Save: the child's Close has to commit it, and the parent looks for it
        // afterwards.
        PlayerPrefs::SetInt("first", 1);
        char byte = 'r';
        if (::write(ready[1], &byte, 1) != 1) {
            _exit(3);
        }
        // Holds the folder until the parent closes its end.
        while (::read(release[0], &byte, 1) > 0) {
        }
        PlayerPrefs::Close();
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    // Waits until the child holds the folder. Should the child exit early, read returns 0 because
    // the parent has closed its own write end, so the test fails and does not hang.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the first game did not open its store";

    LogCapture capture;
    PlayerPrefs::OpenResult second = PlayerPrefs::Open(dir.String());
    EXPECT_EQ(second.status, PlayerPrefs::OpenStatus::InUse) << StatusName(second.status) << ": " << second.message;
    EXPECT_NE(second.message.find("in use by another running game"), std::string::npos) << second.message;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, second.message));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // Goes nowhere, since the refused Open left the store closed. The check further down makes
    // sure it did not slip into the first game's file.
    PlayerPrefs::SetInt("second", 2);

    ::close(release[1]);
    // Closing `release` lets the child go, and waiting for its exit makes sure its Close is over
    // before this process opens the folder.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    EXPECT_EQ(PlayerPrefs::GetInt("first"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("second"));
    // Our own Close frees the folder for the next game too.
    PlayerPrefs::Close();
    // Runs in another process, as the next game would.
    ChildOpen next = OpenInChild(dir.String(), false);
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(next.status, PlayerPrefs::OpenStatus::Opened) << next.message;
}

// A short overlap with another connection (a backup, a tool) waits for its lock instead of failing the write.
TEST_F(PlayerPrefsTest, ShortLockOverlapDoesNotFailAWrite) {
    ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
    PlayerPrefs::SetInt("before", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Makes the main thread wait until the lock is really held. Otherwise the write could finish
    // before the overlap begins and the test would show nothing.
    std::promise<void> locked;
    std::thread holder([&] {
        sqlite3* other = nullptr;
        sqlite3_open(File().c_str(), &other);
        // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
        // write.
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked.set_value();
        // Far below the store's wait, so only a store that does not wait fails here.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    locked.get_future().wait();
    LogCapture capture;
    PlayerPrefs::SetInt("during", 2);
    // Kept in a variable so that nothing can leave the test before the join: destroying a thread
    // that is still joinable ends the whole process.
    bool saved = PlayerPrefs::Save();
    holder.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("during"), 2);
}

// Another connection holding the write lock makes the write fail inside the open transaction; the value must still
// reach the file with the first Save that can commit, not vanish from a transaction that "succeeded".
TEST_F(PlayerPrefsTest, WriteThatFailedIsCommittedByALaterSave) {
    struct Case {
        const char* name;
        // Runs while the other connection holds the lock. Every case must end with "blocked" at 2
        // and "before" gone, since the checks below are shared.
        std::function<void()> changes;
    };
    const Case cases[] = {
        {"write and delete",
         [] {
             PlayerPrefs::SetInt("blocked", 2);
             PlayerPrefs::DeleteKey("before");
         }},
        {"delete all, then write",
         [] {
             PlayerPrefs::DeleteAll();
             PlayerPrefs::SetInt("blocked", 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir folder;
        ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
        PlayerPrefs::SetInt("before", 1);
        ASSERT_TRUE(PlayerPrefs::Save());

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((folder.Path() / "prefs.db").c_str(), &other), SQLITE_OK);
        Exec(other, "BEGIN IMMEDIATE");
        LogCapture capture;
        c.changes();
        // The game goes on with the new value even though the file has not taken it yet.
        EXPECT_EQ(PlayerPrefs::GetInt("blocked"), 2);
        // The lock is released only after this call returns, so waiting cannot help and Save has
        // to report the failure.
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "locked"));
        Exec(other, "ROLLBACK");
        sqlite3_close(other);

        // The one new change. The Save that follows must also carry the changes that failed, in
        // their old order: a DeleteAll repeated after the write would wipe "blocked".
        PlayerPrefs::SetInt("after", 3);
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(folder.String()));
        EXPECT_EQ(PlayerPrefs::GetInt("blocked"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
        EXPECT_FALSE(PlayerPrefs::HasKey("before"));
        PlayerPrefs::Close();
    }
}

// Two keys saved together: a torn transaction would pair a "k" with another value's padding. The padding spans
// several pages so that a kill can land in the middle of a commit.
std::string Padding(std::int32_t value) {
    // The letter comes round again every 26 values, so the number at the end keeps paddings apart:
    // 1 and 27 both give 9000 times 'b', then "1" and "27". Expects a value that is not negative.
    return std::string(9000, static_cast<char>('a' + value % 26)) + std::to_string(value);
}

// The child side of the kill test: no gtest here, only _exit codes the parent can read.
[[noreturn]] void RunWriter(const std::string& folder, int out) {
    Log::SetConsoleLevel(LogLevel::Warning);
    if (!PlayerPrefs::Open(folder)) {
        _exit(2);
    }
    // Carries on from the value in the file, so the numbers keep rising by one from round to
    // round.
    std::int32_t value = PlayerPrefs::GetInt("k", 0);
    // The limit ends a writer that nobody kills. Exit code 5 then tells this apart from a failed
    // open (2), save (3) or report (4).
    for (int n = 0; n < 100000; ++n) {
        ++value;
        PlayerPrefs::SetInt("k", value);
        PlayerPrefs::SetString("pad", Padding(value));
        if (!PlayerPrefs::Save()) {
            _exit(3);
        }
        // Sent only after Save has returned true, so each number in the pipe stands for a commit
        // that must survive the kill.
        if (::write(out, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
            _exit(4);
        }
    }
    _exit(5);
}

TEST_F(PlayerPrefsTest, SavedValueSurvivesAKilledProcess) {
    // The fixed seed makes the kill points repeat from run to run with the same standard library.
    std::mt19937 random(7321);
    std::uniform_int_distribution<int> killAfter(1, 40);
    // The highest value known to be committed, and so the lower bound for what the file must hold
    // after a kill.
    std::int32_t lastSaved = 0;
    // A fixed number of kills, whatever the machine's speed: a writer that hangs is caught by the poll below.
    for (int rounds = 0; rounds < 30; ++rounds) {
        SCOPED_TRACE("round " + std::to_string(rounds));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot run on into the parent's half of the loop.
            RunWriter(dir.String(), fds[1]);
        }
        ::close(fds[1]);

        const size_t wanted = static_cast<size_t>(killAfter(random));
        std::vector<std::int32_t> reported;
        std::string pending;
        bool killed = false;
        bool stalled = false;
        for (;;) {
            // Kills once, after 1 to 40 reports, and goes on reading until the pipe ends: numbers
            // sent just before the death also count as saved.
            if (!killed && reported.size() >= wanted) {
                ::kill(child, SIGKILL);
                killed = true;
            }
            pollfd watch{fds[0], POLLIN, 0};
            // Ten seconds without data or end of input, or an error from poll, counts as a stall.
            if (::poll(&watch, 1, 10000) <= 0) {
                stalled = true;
                break;
            }
            char buffer[256];
            ssize_t got = ::read(fds[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            pending.append(buffer, static_cast<size_t>(got));
            // A read may stop in the middle of a number. With 6 bytes pending, one value is taken
            // and 2 bytes wait for the next read.
            while (pending.size() >= sizeof(std::int32_t)) {
                std::int32_t value;
                std::memcpy(&value, pending.data(), sizeof value);
                reported.push_back(value);
                pending.erase(0, sizeof value);
            }
        }
        ::kill(child, SIGKILL);
        // Waits until the child is really gone, because it holds the folder until then and the
        // Open below would be refused.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        // Asserted only after the child has been reaped and the pipe closed, so a failure leaves
        // neither behind.
        ASSERT_FALSE(stalled) << "the writer stopped reporting";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer exited by itself with code " << WEXITSTATUS(status);
        if (!reported.empty()) {
            lastSaved = reported.back();
        }

        ASSERT_TRUE(PlayerPrefs::Open(dir.String()));
        // The default of -1 is below any lastSaved, so a lost key fails the check. With 12 as the
        // last report, 12 and 13 are both accepted.
        std::int32_t k = PlayerPrefs::GetInt("k", -1);
        // The kill may land after a commit and before its report, so one more than reported is fine too.
        EXPECT_GE(k, lastSaved);
        EXPECT_LE(k, lastSaved + 1);
        // Both keys went into the same Save, so the padding has to belong to exactly this value,
        // whichever commit was the last.
        EXPECT_EQ(PlayerPrefs::GetString("pad"), k > 0 ? Padding(k) : "");
        lastSaved = k;
        // The next writer is a new process and needs the folder free. SQLite connections must not
        // be carried across a fork either.
        PlayerPrefs::Close();
    }
    // Guards against a run in which nothing was ever saved and the checks above had nothing to
    // prove.
    EXPECT_GT(lastSaved, 0);
}

} // namespace
} // namespace engine
