#include "engine/store/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::int32_t, float, std::string>;

// Written to the file's "kind" column: never renumber.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

constexpr const char* FileName = "prefs.db";
constexpr const char* LockFileName = "prefs.lock";
constexpr mode_t FileMode = 0600;
// How long a write waits for another connection's lock before it fails. The folder lock keeps other games out, so
// only a brief holder (a backup, a tool reading the file) can be in the way; a frame may stall that long, a write
// must not be lost to it.
constexpr int BusyTimeoutMs = 1000;

struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::string path;
    // The folder lock's descriptor, held from Open to Close.
    int lockFd = -1;
    std::unordered_map<std::string, Value> values;
    // What the next commit must carry. Kept so that a transaction that lost a write (a failed statement, or a
    // commit SQLite rolled back) can be rebuilt from the cache instead of silently dropping the change.
    std::unordered_set<std::string> unsaved;
    bool unsavedDeleteAll = false;
    bool rebuildNeeded = false;
};

// Never destroyed: a game that exits without Close must not have its connection torn down after the logger.
Store& S() {
    static Store* store = new Store;
    return *store;
}

// Engine::Initialize opens the store of the run's data folder; every reset commits and closes the one before.
const bool registered = Runtime::RegisterReset(
    "PlayerPrefs", [] { PlayerPrefs::Close(); }, Runtime::Phase::Engine);

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    // Bitwise, so that 0.0 -> -0.0 counts as a change and a NaN does not rewrite itself.
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

void ResetStatement(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// Steps a statement that returns no rows.
bool Run(Store& s, sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        Log::Error("PlayerPrefs: {} failed in {}: {}", what, s.path, sqlite3_errmsg(s.db));
    }
    ResetStatement(stmt);
    return rc == SQLITE_DONE;
}

bool InTransaction(const Store& s) {
    return sqlite3_get_autocommit(s.db) == 0;
}

bool Begin(Store& s) {
    return InTransaction(s) || Run(s, s.begin, "begin");
}

void RollbackIfOpen(Store& s) {
    if (InTransaction(s)) {
        Run(s, s.rollback, "rollback");
    }
}

// Writes the cache's state of one key (absent means deleted) into the open transaction.
bool WriteRow(Store& s, const std::string& key) {
    auto it = s.values.find(key);
    sqlite3_stmt* stmt = it == s.values.end() ? s.remove : s.upsert;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != s.values.end()) {
        const Value& value = it->second;
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Int));
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // SQLite stores a NaN as NULL; loading maps it back.
            sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Float));
            sqlite3_bind_double(stmt, 3, *f);
        } else {
            // A blob keeps every byte as given; text would be taken as UTF-8.
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::String));
            sqlite3_bind_blob(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    return Run(s, stmt, it == s.values.end() ? "delete" : "write");
}

// Puts everything since the last commit into a fresh transaction.
bool RebuildTransaction(Store& s) {
    RollbackIfOpen(s);
    bool ok = Begin(s);
    if (ok && s.unsavedDeleteAll) {
        ok = Run(s, s.removeAll, "delete all");
    }
    for (auto it = s.unsaved.begin(); ok && it != s.unsaved.end(); ++it) {
        ok = WriteRow(s, *it);
    }
    if (!ok) {
        RollbackIfOpen(s);
        return false;
    }
    s.rebuildNeeded = false;
    return true;
}

// Carries the cache's change of one key into the open transaction. After a lost write the SQL is skipped: the
// next Save rebuilds the whole transaction anyway.
void Record(Store& s, const std::string& key) {
    s.unsaved.insert(key);
    if (!s.rebuildNeeded && !(Begin(s) && WriteRow(s, key))) {
        s.rebuildNeeded = true;
    }
}

void Put(const char* op, const std::string& key, Value value) {
    Store& s = S();
    if (s.db == nullptr) {
        Log::Error("PlayerPrefs: {}(\"{}\") before Open is dropped", op, key);
        return;
    }
    auto it = s.values.find(key);
    if (it != s.values.end() && SameValue(it->second, value)) {
        return;
    }
    s.values.insert_or_assign(key, std::move(value));
    Record(s, key);
}

void CloseConnection(Store& s) {
    for (sqlite3_stmt** stmt : {&s.upsert, &s.remove, &s.removeAll, &s.begin, &s.commit, &s.rollback}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // Closing with a transaction still open rolls it back.
    sqlite3_close(s.db);
    s.db = nullptr;
    s.values.clear();
    s.unsaved.clear();
    s.unsavedDeleteAll = false;
    s.rebuildNeeded = false;
}

enum class Outcome { Ok, Damaged, InUse, NoAccess, Failed };

struct OpenError {
    Outcome result = Outcome::Ok;
    std::string reason;
};

bool IsAccessError(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Damage is what renaming the file aside can cure, and only SQLite saying so counts: a file that is not a
// database, or one with broken pages. Anything else (rights, disk full, I/O, a lock held elsewhere, a database of
// another shape or from a newer SQLite) leaves the file alone, so the player's data is still there once the cause
// is fixed.
OpenError SqliteError(sqlite3* db, int rc) {
    int primary = rc & 0xff;
    std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        return {Outcome::Damaged, reason};
    }
    if (primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_AUTH) {
        return {Outcome::NoAccess, reason};
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return {Outcome::InUse, reason};
    }
    return {Outcome::Failed, reason};
}

// SQLite creates the file, and later its -wal and -shm companions (which copy the file's mode), with the umask's
// permissions; the player's data is for the player only, so the file is made here with 0600 first.
OpenError PrepareFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, FileMode);
    if (fd < 0) {
        int error = errno;
        return {IsAccessError(error) ? Outcome::NoAccess : Outcome::Failed, std::strerror(error)};
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != FileMode) {
        ::fchmod(fd, FileMode);
    }
    ::close(fd);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file.string() + suffix;
        if (::chmod(companion.c_str(), FileMode) != 0 && errno != ENOENT) {
            Log::Warning("PlayerPrefs: cannot set the mode of {}: {}", companion.string(), std::strerror(errno));
        }
    }
    return {};
}

// Runs a statement and returns its first column of the first row as text (pragmas report that way).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

int LoadRows(Store& s) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        int kind = sqlite3_column_int(stmt, 1);
        int type = sqlite3_column_type(stmt, 2);
        std::optional<Value> value;
        if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(stmt, 2);
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max()) {
                value = static_cast<std::int32_t>(number);
            }
        } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (kind == static_cast<int>(Kind::String) && (type == SQLITE_BLOB || type == SQLITE_TEXT)) {
            const char* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            value = std::string(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        }
        if (value) {
            s.values.insert_or_assign(std::move(key), std::move(*value));
        } else {
            // Left in the file untouched: a later write of the key replaces it, nothing else erases it.
            Log::Warning("PlayerPrefs: ignoring key \"{}\" in {}: kind {} with a value of SQLite type {}", key, s.path,
                         kind, type);
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenError TryOpen(Store& s, const fs::path& file) {
    if (OpenError prepared = PrepareFile(file); prepared.result != Outcome::Ok) {
        return prepared;
    }
    s.path = file.string();
    int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&s](int code) {
        OpenError error = SqliteError(s.db, code);
        CloseConnection(s);
        return error;
    };
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_busy_timeout(s.db, BusyTimeoutMs);
    // Closing would otherwise checkpoint the WAL into a file we are about to set aside, and delete the WAL.
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The checks come before the switch to WAL, which rewrites the header, so a file that is set aside keeps the
    // bytes it had. The integrity check also reads the header, so a file that is not a database fails there; deeper
    // damage would otherwise surface only when a later write touches that page.
    std::string answer;
    if ((rc = QueryText(s.db, "PRAGMA quick_check", answer)) != SQLITE_OK) {
        return fail(rc);
    }
    if (answer != "ok") {
        CloseConnection(s);
        return {Outcome::Damaged, "integrity check: " + answer};
    }
    rc = sqlite3_exec(s.db,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                      "WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc);
    }
    // Preparing against the table is what checks its shape.
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&s.upsert, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
        {&s.begin, "BEGIN"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
    };
    for (const auto& [stmt, sql] : statements) {
        if ((rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
    }
    if ((rc = QueryText(s.db, "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) {
        return fail(rc);
    }
    if (answer != "wal") {
        Log::Warning("PlayerPrefs: {} runs in journal mode \"{}\", not WAL", s.path, answer);
    }
    if ((rc = sqlite3_exec(s.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    if ((rc = LoadRows(s)) != SQLITE_OK) {
        return fail(rc);
    }
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

// One game per data folder: two would each commit over the other's cached state. flock belongs to the open file
// description, so the lock goes when the descriptor closes, also when the process dies; a forked child that
// closes its inherited copy leaves the parent's lock in place.
OpenError LockFolder(Store& s, const fs::path& lockFile) {
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, FileMode);
    if (fd < 0) {
        int error = errno;
        return {IsAccessError(error) ? Outcome::NoAccess : Outcome::Failed, std::strerror(error)};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return {Outcome::InUse, ""};
        }
        return {Outcome::Failed, std::strerror(error)};
    }
    s.lockFd = fd;
    return {};
}

void UnlockFolder(Store& s) {
    if (s.lockFd >= 0) {
        ::close(s.lockFd);
        s.lockFd = -1;
    }
}

// Renames a damaged file and its WAL to the first free prefs.db.corrupt-N.
bool SetAside(const fs::path& file, const std::string& reason) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file.string() + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside.string() + "-wal", ec)) {
            break;
        }
    }
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Error("PlayerPrefs: {} cannot be read ({}) and cannot be moved aside: {}", file.string(), reason,
                   ec.message());
        return false;
    }
    // The WAL may hold the newest of the player's data, and SQLite pairs it with the file by name only.
    fs::path wal = file.string() + "-wal";
    if (fs::exists(wal, ec)) {
        fs::rename(wal, aside.string() + "-wal", ec);
        if (ec) {
            Log::Warning("PlayerPrefs: cannot move {} aside: {}", wal.string(), ec.message());
        }
    }
    fs::remove(file.string() + "-shm", ec);
    Log::Error("PlayerPrefs: {} cannot be read ({}); kept it as {} and started a fresh store", file.string(), reason,
               aside.filename().string());
    return true;
}

} // namespace

PlayerPrefs::OpenResult PlayerPrefs::Open(const std::string& dataDir) {
    Store& s = S();
    if (s.db != nullptr) {
        Close();
    }
    auto refuse = [](OpenStatus status, std::string message) {
        Log::Error("PlayerPrefs: {}", message);
        return OpenResult{status, std::move(message)};
    };
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        return refuse(ec == std::errc::permission_denied || ec == std::errc::read_only_file_system
                          ? OpenStatus::NoAccess
                          : OpenStatus::Failed,
                      fmt::format("cannot create the data folder {}: {}", dataDir, ec.message()));
    }
    fs::path lockFile = fs::path(dataDir) / LockFileName;
    fs::path file = fs::path(dataDir) / FileName;
    // The lock comes first: opening the store may set a damaged file aside, which another game must not see.
    OpenError error = LockFolder(s, lockFile);
    if (error.result == Outcome::Ok) {
        error = TryOpen(s, file);
        if (error.result == Outcome::Damaged && SetAside(file, error.reason)) {
            error = TryOpen(s, file);
        }
    }
    if (error.result != Outcome::Ok) {
        bool locking = s.lockFd < 0;
        UnlockFolder(s);
        std::string what = locking ? lockFile.string() : file.string();
        switch (error.result) {
            case Outcome::InUse:
                return refuse(OpenStatus::InUse,
                              fmt::format("the data folder {} is in use by another running game{}", dataDir,
                                          error.reason.empty() ? "" : " (" + error.reason + ")"));
            case Outcome::NoAccess:
                return refuse(
                    OpenStatus::NoAccess,
                    fmt::format("cannot open {}: {}; left as it is (check its owner and rights)", what, error.reason));
            default:
                return refuse(OpenStatus::Failed, fmt::format("cannot open {}: {}; left as it is", what, error.reason));
        }
    }
    Log::Info("PlayerPrefs: opened {} with {} keys", s.path, s.values.size());
    return {OpenStatus::Opened, {}};
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db == nullptr) {
        return;
    }
    if (!Save()) {
        Log::Error("PlayerPrefs: closing {} loses the changes since the last save", s.path);
    }
    CloseConnection(s);
    UnlockFolder(s);
}

bool PlayerPrefs::IsOpen() {
    return S().db != nullptr;
}

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    Put("SetInt", key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Put("SetFloat", key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Put("SetString", key, value);
}

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    const auto& values = S().values;
    auto it = values.find(key);
    const auto* value = it != values.end() ? std::get_if<std::int32_t>(&it->second) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto& values = S().values;
    auto it = values.find(key);
    const auto* value = it != values.end() ? std::get_if<float>(&it->second) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto& values = S().values;
    auto it = values.find(key);
    const auto* value = it != values.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    if (s.db == nullptr) {
        Log::Error("PlayerPrefs: DeleteKey(\"{}\") before Open is dropped", key);
        return;
    }
    if (s.values.erase(key) != 0) {
        Record(s, key);
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    if (s.db == nullptr) {
        Log::Error("PlayerPrefs: DeleteAll() before Open is dropped");
        return;
    }
    // Always reaches the file, so rows the cache skipped on load go too.
    s.values.clear();
    s.unsaved.clear();
    s.unsavedDeleteAll = true;
    if (!s.rebuildNeeded && !(Begin(s) && Run(s, s.removeAll, "delete all"))) {
        s.rebuildNeeded = true;
    }
}

bool PlayerPrefs::Save() {
    Store& s = S();
    if (s.db == nullptr) {
        Log::Error("PlayerPrefs: Save() before Open is dropped");
        return false;
    }
    if (s.rebuildNeeded && !RebuildTransaction(s)) {
        return false;
    }
    if (!InTransaction(s)) {
        return true;
    }
    if (!Run(s, s.commit, "commit")) {
        // SQLite may keep the transaction open (busy) or have rolled it back (disk full, I/O): rebuilding from the
        // cache next time covers both.
        RollbackIfOpen(s);
        s.rebuildNeeded = true;
        return false;
    }
    s.unsaved.clear();
    s.unsavedDeleteAll = false;
    return true;
}

} // namespace engine
