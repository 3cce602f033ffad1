// One saved preference change, four ways, in two pairs of equal durability. Every store holds the same 300 keys (a
// third each of ints, floats and short strings) and each iteration changes one int and makes it durable.
//
// Survives a killed process:
//   the engine's store (SQLite, WAL, synchronous=NORMAL)  beside  a JSON rewrite to a temp file and a rename
// Survives a power cut as well:
//   the same SQLite schema and statements with synchronous=FULL  beside  a JSON rewrite to a temp file, fsync,
//   rename and an fsync of the folder
// The engine's store has no FULL setting, so the power-cut pair uses a copy of its SQL; the same copy with NORMAL
// runs too, so the copy can be checked against the engine's store. Wall time, because the durable forms spend it
// waiting on the disk.

#include "RatioReporter.h"
#include "ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int KeyCount = 300;
constexpr int Repetitions = 15;

using bench_support::ScratchDir;

std::string KeyName(int i) {
    return "pref_" + std::to_string(i);
}

void BM_PlayerPrefsSetIntAndSave(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ScratchDir dir;
    if (!engine::PlayerPrefs::Open(dir.path.string())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (int i = 0; i < KeyCount; ++i) {
        switch (i % 3) {
            case 0:
                engine::PlayerPrefs::SetInt(KeyName(i), i);
                break;
            case 1:
                engine::PlayerPrefs::SetFloat(KeyName(i), static_cast<float>(i) * 0.5f);
                break;
            default:
                engine::PlayerPrefs::SetString(KeyName(i), "value of preference " + std::to_string(i));
                break;
        }
    }
    engine::PlayerPrefs::Save();
    const std::string key = KeyName(150);
    std::int32_t value = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt(key, ++value);
        if (!engine::PlayerPrefs::Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_PlayerPrefsSetIntAndSave)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);

enum class Durability { KilledProcess, PowerCut };

// The durable JSON rewrite: the whole store to a temp file, then a rename over the old one, so a reader sees
// either the old file or the new one. For a power cut the data must be on disk before the rename, and the rename
// itself in the folder's entry on disk.
bool WriteJsonAtomically(const fs::path& folder, const fs::path& file, const fs::path& temp, const std::string& text,
                         Durability durability) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (durability == Durability::PowerCut) {
        ok = ::fsync(fd) == 0 && ok;
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file.c_str()) == 0;
    if (ok && durability == Durability::PowerCut) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = dir >= 0 && ::fsync(dir) == 0;
        if (dir >= 0) {
            ::close(dir);
        }
    }
    return ok;
}

nlohmann::ordered_json JsonStore() {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (int i = 0; i < KeyCount; ++i) {
        switch (i % 3) {
            case 0:
                prefs[KeyName(i)] = i;
                break;
            case 1:
                prefs[KeyName(i)] = static_cast<float>(i) * 0.5f;
                break;
            default:
                prefs[KeyName(i)] = "value of preference " + std::to_string(i);
                break;
        }
    }
    return prefs;
}

void JsonSetIntAndRewrite(benchmark::State& state, Durability durability) {
    ScratchDir dir;
    const fs::path file = dir.path / "prefs.json";
    const fs::path temp = dir.path / "prefs.json.tmp";
    nlohmann::ordered_json prefs = JsonStore();
    if (!WriteJsonAtomically(dir.path, file, temp, prefs.dump(), durability)) {
        state.SkipWithError("cannot write the JSON file");
        return;
    }
    const std::string key = KeyName(150);
    std::int32_t value = 0;
    for (auto _ : state) {
        prefs[key] = ++value;
        if (!WriteJsonAtomically(dir.path, file, temp, prefs.dump(), durability)) {
            state.SkipWithError("rewrite failed");
            break;
        }
    }
}

void BM_JsonRewriteRename(benchmark::State& state) {
    JsonSetIntAndRewrite(state, Durability::KilledProcess);
}
BENCHMARK(BM_JsonRewriteRename)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);

void BM_JsonRewriteFsyncRenameFsyncFolder(benchmark::State& state) {
    JsonSetIntAndRewrite(state, Durability::PowerCut);
}
BENCHMARK(BM_JsonRewriteFsyncRenameFsyncFolder)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);

// The engine store's file and statements (see src/engine/store/PlayerPrefs.cpp), one commit per change.
class SqliteCopy {
public:
    SqliteCopy(const fs::path& file, const char* synchronous) {
        ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
        ok = ok && Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                        "value) WITHOUT ROWID");
        ok = ok && Exec("PRAGMA journal_mode=WAL");
        ok = ok && Exec(std::string("PRAGMA synchronous=") + synchronous);
        ok = ok && sqlite3_prepare_v3(db,
                                      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                      -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_prepare_v3(db, "BEGIN", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr) == SQLITE_OK;
    }
    ~SqliteCopy() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(begin);
        sqlite3_finalize(commit);
        sqlite3_close(db);
    }
    SqliteCopy(const SqliteCopy&) = delete;
    SqliteCopy& operator=(const SqliteCopy&) = delete;

    bool Ok() const { return ok; }

    bool Begin() { return Step(begin); }
    bool Commit() { return Step(commit); }
    bool PutInt(const std::string& key, std::int32_t value) {
        BindKey(key, 0);
        sqlite3_bind_int(upsert, 3, value);
        return Step(upsert);
    }
    bool PutFloat(const std::string& key, float value) {
        BindKey(key, 1);
        sqlite3_bind_double(upsert, 3, value);
        return Step(upsert);
    }
    bool PutText(const std::string& key, const std::string& value) {
        BindKey(key, 2);
        sqlite3_bind_blob(upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        return Step(upsert);
    }

private:
    bool Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    void BindKey(const std::string& key, int kind) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, kind);
    }
    static bool Step(sqlite3_stmt* stmt) {
        const bool done = sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return done;
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    bool ok = false;
};

void SqliteSetIntAndCommit(benchmark::State& state, const char* synchronous) {
    ScratchDir dir;
    SqliteCopy store(dir.path / "prefs.db", synchronous);
    bool ok = store.Ok() && store.Begin();
    for (int i = 0; ok && i < KeyCount; ++i) {
        switch (i % 3) {
            case 0:
                ok = store.PutInt(KeyName(i), i);
                break;
            case 1:
                ok = store.PutFloat(KeyName(i), static_cast<float>(i) * 0.5f);
                break;
            default:
                ok = store.PutText(KeyName(i), "value of preference " + std::to_string(i));
                break;
        }
    }
    if (!(ok && store.Commit())) {
        state.SkipWithError("cannot fill the SQLite store");
        return;
    }
    const std::string key = KeyName(150);
    std::int32_t value = 0;
    for (auto _ : state) {
        if (!(store.Begin() && store.PutInt(key, ++value) && store.Commit())) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}

void BM_SqliteCopyNormalSetIntAndCommit(benchmark::State& state) {
    SqliteSetIntAndCommit(state, "NORMAL");
}
BENCHMARK(BM_SqliteCopyNormalSetIntAndCommit)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);

void BM_SqliteCopyFullSetIntAndCommit(benchmark::State& state) {
    SqliteSetIntAndCommit(state, "FULL");
}
BENCHMARK(BM_SqliteCopyFullSetIntAndCommit)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(
        argc, argv,
        {
            {"killed process: JSON rewrite + rename / engine store (WAL, NORMAL)", "BM_JsonRewriteRename",
             "BM_PlayerPrefsSetIntAndSave"},
            {"power cut: JSON rewrite + fsync + rename + folder fsync / store SQL (WAL, FULL)",
             "BM_JsonRewriteFsyncRenameFsyncFolder", "BM_SqliteCopyFullSetIntAndCommit"},
            {"check of the copy: store SQL (WAL, NORMAL) / engine store", "BM_SqliteCopyNormalSetIntAndCommit",
             "BM_PlayerPrefsSetIntAndSave"},
            {"cost of power-cut safety in the store: FULL / NORMAL", "BM_SqliteCopyFullSetIntAndCommit",
             "BM_SqliteCopyNormalSetIntAndCommit"},
        });
}
