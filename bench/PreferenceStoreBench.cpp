// One saved preference change, two ways: the SQLite store the engine uses, against rewriting the whole store as a
// JSON file through a temp file, fsync and rename. Both hold the same 300 keys and change one int per iteration.
// Both stores hold a third each of ints, floats and short strings. Wall time, because the JSON form spends most of
// it waiting on fsync.

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int KeyCount = 300;
constexpr int Repetitions = 15;

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "tindleby-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create " + pattern);
        }
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    fs::path path;
};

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

bool WriteJsonAtomically(const fs::path& file, const fs::path& temp, const std::string& text) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temp.c_str(), file.c_str()) == 0;
}

void BM_JsonFileSetIntAndRewrite(benchmark::State& state) {
    ScratchDir dir;
    const fs::path file = dir.path / "prefs.json";
    const fs::path temp = dir.path / "prefs.json.tmp";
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
    if (!WriteJsonAtomically(file, temp, prefs.dump())) {
        state.SkipWithError("cannot write the JSON file");
        return;
    }
    const std::string key = KeyName(150);
    std::int32_t value = 0;
    for (auto _ : state) {
        prefs[key] = ++value;
        if (!WriteJsonAtomically(file, temp, prefs.dump())) {
            state.SkipWithError("rewrite failed");
            break;
        }
    }
}
BENCHMARK(BM_JsonFileSetIntAndRewrite)->UseRealTime()->Repetitions(Repetitions)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
