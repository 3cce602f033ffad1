// Crash safety of the save store: the whole game (crash_player) starts on a data folder, plays in real time (coins,
// gems, items, a buff timer, station level-ups) and is killed with SIGKILL at a random moment of its play, over and
// over, on four folders at once. Each run reports every value once its write has been flushed; the next run must find
// each of them, or the write that was in flight at the kill, and then start and play on. A kill that a frame's commit
// straddles costs at most that commit.

#include "engine/store/PlayerPrefs.h"
#include "foundation/save/Const.h"
#include "support/TempDir.h"

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWorkers = 4;
// The stage a new player plays, whose stations crash_player levels.
constexpr const char* kStageKey = "STAGE001001";
// A run under the sanitizers reaches play in about a second; this only guards against a hung child.
constexpr milliseconds kPatience(60000);
// Kills land this long after play began, at most: a dozen frames of play or so.
constexpr int kLongestPlayMs = 250;
// Every this many runs one ends through the quit path instead, so the logout stamp is written between kills.
constexpr int kQuitEvery = 10;
// The buff timer loses one frame's scaled time per frame; the run that is killed may have stored one more frame.
constexpr float kFrameSeconds = 1.0f / 60.0f;
// A station's grade rise grants this many gems ("UPGRADE_EARN_GEM"), in one write of its own.
constexpr std::int64_t kGradeGems = 2;

int KillsWanted() {
    const char* longMode = std::getenv("TINDLEBY_LONG");
    return longMode != nullptr && std::string(longMode) == "1" ? 2000 : 200;
}

// What a run reported, as key=value numbers.
struct Report {
    std::string kind; // "seen", "play", "quit"
    std::map<std::string, std::int64_t> values;

    std::int64_t operator[](const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? -1 : it->second;
    }
    float Buff() const { return std::bit_cast<float>(static_cast<std::uint32_t>((*this)["buff"])); }
    // The station levels, by product key.
    std::map<std::string, std::int64_t> Levels() const {
        std::map<std::string, std::int64_t> levels;
        for (const auto& [name, value] : values) {
            if (name.starts_with("lv.")) {
                levels[name.substr(3)] = value;
            }
        }
        return levels;
    }
};

std::optional<Report> ParseLine(const std::string& line) {
    std::istringstream in(line);
    Report report;
    if (!(in >> report.kind)) {
        return std::nullopt;
    }
    std::string field;
    while (in >> field) {
        const std::size_t equals = field.find('=');
        if (equals == std::string::npos) {
            return std::nullopt;
        }
        report.values[field.substr(0, equals)] = std::strtoll(field.c_str() + equals + 1, nullptr, 10);
    }
    return report;
}

// One run of crash_player, its standard output read line by line.
class Child {
public:
    Child(const std::string& dataDir, const std::string& errorFile) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) {
                ::dup2(err, STDERR_FILENO);
            }
            ::execl(TINDLEBY_CRASH_PLAYER, TINDLEBY_CRASH_PLAYER, dataDir.c_str(), TINDLEBY_CONTENT_DIR, nullptr);
            _exit(127);
        }
        ::close(out[1]);
        fd = out[0];
    }
    ~Child() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            Reap();
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid > 0 && fd >= 0; }

    // The next whole line, or none once the output ended or the deadline passed.
    std::optional<std::string> NextLine(Clock::time_point deadline) {
        for (;;) {
            if (const std::size_t end = buffer.find('\n'); end != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return line;
            }
            if (fd < 0) {
                return std::nullopt;
            }
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            pollfd watch{fd, POLLIN, 0};
            if (::poll(&watch, 1, static_cast<int>(left)) <= 0) {
                return std::nullopt;
            }
            char chunk[4096];
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got <= 0) {
                ::close(fd);
                fd = -1;
            } else {
                buffer.append(chunk, static_cast<std::size_t>(got));
            }
        }
    }

    void Signal(int signal) const { ::kill(pid, signal); }

    // How the run ended: the exit status, or 128 + the signal that ended it.
    int Reap() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid = -1;
    int fd = -1;
    bool reaped = false;
    std::string buffer;
};

// What the store must hold: the last values a run reported flushed. A counter may be one ahead (its write was in
// flight at the kill); the buff timer may be one frame further down.
struct Flushed {
    bool known = false;
    std::int64_t launch = 0;
    std::int64_t coin = 0;
    std::int64_t gem = 0;
    std::int64_t item = 0;
    float buff = 0;
    bool loggedOut = false;
    std::map<std::string, std::int64_t> levels;
};

std::string Mismatch(const Flushed& flushed, std::int64_t launch, std::int64_t coin, std::int64_t gem,
                     std::int64_t item, float buff, const std::map<std::string, std::int64_t>& levels) {
    std::string problems;
    // The balance only grows here; its stored text rounds above 1000 coins, so the write in flight may show as a
    // step of up to a percent.
    if (coin < flushed.coin || coin > flushed.coin + 1 + flushed.coin / 100) {
        problems += fmt::format(" coins {} after {} was flushed;", coin, flushed.coin);
    }
    // A play frame adds one gem; a level-up frame may add a grade's gems instead.
    if (gem != flushed.gem && gem != flushed.gem + 1 && gem != flushed.gem + kGradeGems) {
        problems += fmt::format(" gem {} after {} was flushed;", gem, flushed.gem);
    }
    if (item != flushed.item && item != flushed.item + 1) {
        problems += fmt::format(" item {} after {} was flushed;", item, flushed.item);
    }
    if (!(buff <= flushed.buff && buff >= flushed.buff - 2 * kFrameSeconds)) {
        problems += fmt::format(" buff {} after {} was flushed;", buff, flushed.buff);
    }
    // One level-up at most was in flight; a station that was flushed must still be there.
    int ahead = 0;
    for (const auto& [key, level] : flushed.levels) {
        const auto found = levels.find(key);
        if (found == levels.end()) {
            problems += fmt::format(" station {} is gone;", key);
        } else if (found->second == level + 1) {
            ++ahead;
        } else if (found->second != level) {
            problems += fmt::format(" station {} at level {} after {} was flushed;", key, found->second, level);
        }
    }
    if (ahead > 1) {
        problems += fmt::format(" {} stations a level ahead of the flushed levels;", ahead);
    }
    if (launch != flushed.launch) {
        problems += fmt::format(" launch count {} after {} was flushed;", launch, flushed.launch);
    }
    return problems;
}

struct WorkerResult {
    int midPlayKills = 0;
    int quits = 0;
    std::vector<std::string> failures;
    Flushed flushed;
};

// Runs on its own folder until it has landed `kills` kills during play.
void Work(const std::string& dataDir, const std::string& errorFile, int kills, unsigned seed, WorkerResult& result) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> playMs(0, kLongestPlayMs);
    Flushed& flushed = result.flushed;
    for (int run = 1; result.midPlayKills < kills; ++run) {
        const auto fail = [&](const std::string& what) {
            result.failures.push_back(fmt::format("run {} on {}: {} (its errors: {})", run, dataDir, what, errorFile));
        };
        Child child(dataDir, errorFile);
        if (!child.Started()) {
            fail("could not start");
            return;
        }
        const std::optional<std::string> first = child.NextLine(Clock::now() + kPatience);
        const std::optional<Report> seen = first ? ParseLine(*first) : std::nullopt;
        if (!seen || seen->kind != "seen") {
            fail("the game did not start and play: " + first.value_or("no output"));
            return;
        }
        // The store opened and the game read it back: what the last run flushed must be there. The launch count
        // was counted once more by this run's start.
        // A new player's balance starts at the 1 coin of the first entry.
        const Flushed expected = flushed.known ? flushed : Flushed{true, 0, 1, 0, 0, 0.0f, false, {}};
        if (std::string problems = Mismatch(expected, (*seen)["launch"] - 1, (*seen)["coin"], (*seen)["gem"],
                                            (*seen)["item"], seen->Buff(), seen->Levels());
            !problems.empty()) {
            fail("the store lost flushed values:" + problems);
            return;
        }
        if (expected.loggedOut && (*seen)["logout"] != 1) {
            fail("the logout stamp of an earlier quit is gone");
            return;
        }
        flushed = Flushed{true,         (*seen)["launch"],      (*seen)["coin"], (*seen)["gem"], (*seen)["item"],
                          seen->Buff(), (*seen)["logout"] == 1, seen->Levels()};

        const bool quit = run % kQuitEvery == 0;
        const Clock::time_point endOfPlay = Clock::now() + milliseconds(playMs(random));
        while (Clock::now() < endOfPlay) {
            const std::optional<std::string> line = child.NextLine(endOfPlay);
            if (!line) {
                break;
            }
            if (const std::optional<Report> play = ParseLine(*line); play && play->kind == "play") {
                flushed.coin = (*play)["coin"];
                flushed.gem = (*play)["gem"];
                flushed.item = (*play)["item"];
                flushed.buff = play->Buff();
                flushed.levels = play->Levels();
            }
        }
        child.Signal(quit ? SIGTERM : SIGKILL);
        // Every line written before the end is still in the pipe.
        bool sawQuit = false;
        while (const std::optional<std::string> line = child.NextLine(Clock::now() + kPatience)) {
            const std::optional<Report> report = ParseLine(*line);
            if (report && report->kind == "play") {
                flushed.coin = (*report)["coin"];
                flushed.gem = (*report)["gem"];
                flushed.item = (*report)["item"];
                flushed.buff = report->Buff();
                flushed.levels = report->Levels();
            }
            sawQuit = sawQuit || (report && report->kind == "quit");
        }
        const int status = child.Reap();
        if (quit) {
            if (status != 0 || !sawQuit) {
                fail(fmt::format("a quit ended with status {}", status));
                return;
            }
            flushed.loggedOut = true;
            ++result.quits;
        } else if (status == 128 + SIGKILL) {
            // The kill found the game playing: it had reported its state and not ended on its own.
            ++result.midPlayKills;
        } else {
            fail(fmt::format("the game ended with status {} before the kill", status));
            return;
        }
    }
}

TEST(CrashSafetyTest, KillsDuringPlayLoseNoFlushedValue) {
    const int kills = KillsWanted();
    std::vector<std::unique_ptr<testing_support::TempDir>> folders;
    std::vector<WorkerResult> results(kWorkers);
    std::vector<std::thread> workers;
    const auto started = Clock::now();
    for (int w = 0; w < kWorkers; ++w) {
        folders.push_back(std::make_unique<testing_support::TempDir>("tindleby-crash"));
        const std::string dataDir = (folders.back()->Path() / "data").string();
        const std::string errorFile = (folders.back()->Path() / "errors.log").string();
        const int share = kills / kWorkers + (w < kills % kWorkers ? 1 : 0);
        workers.emplace_back(Work, dataDir, errorFile, share, 20261226u + static_cast<unsigned>(w),
                             std::ref(results[static_cast<std::size_t>(w)]));
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    int landed = 0;
    int quits = 0;
    for (int w = 0; w < kWorkers; ++w) {
        const WorkerResult& result = results[static_cast<std::size_t>(w)];
        for (const std::string& failure : result.failures) {
            ADD_FAILURE() << failure;
        }
        landed += result.midPlayKills;
        quits += result.quits;
    }
    EXPECT_GE(landed, kills) << "kills that landed during play";
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("crash safety: %d kills during play and %d quits on %d folders in %.1f s\n", landed, quits, kWorkers,
                seconds);

    // Read the store directly once every run is over: it opens, and holds the last flushed values.
    for (int w = 0; w < kWorkers; ++w) {
        const Flushed& flushed = results[static_cast<std::size_t>(w)].flushed;
        const std::string dataDir = (folders[static_cast<std::size_t>(w)]->Path() / "data").string();
        ASSERT_TRUE(engine::PlayerPrefs::Open(dataDir)) << dataDir;
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Const::Save::LaunchCount), flushed.launch);
        EXPECT_EQ(engine::PlayerPrefs::HasKey(Const::Save::LastLoggedoutDate), flushed.loggedOut);
        // Stations were levelled between the kills, and the store holds their last flushed levels, or one more
        // where the last run was killed with that level-up in flight.
        std::int64_t levelled = 0;
        for (const auto& [key, level] : flushed.levels) {
            const std::int64_t stored =
                engine::PlayerPrefs::GetInt(Const::Save::InGame::GetProductLevelKey(kStageKey, key));
            EXPECT_TRUE(stored == level || stored == level + 1)
                << dataDir << " station " << key << " at " << stored << " after " << level << " was flushed";
            levelled += level;
        }
        EXPECT_GT(levelled, 0) << dataDir << ": no station was levelled during play";
        std::printf("crash safety: %s ended with %lld station levels flushed\n", dataDir.c_str(),
                    static_cast<long long>(levelled));
        engine::PlayerPrefs::Close();
    }
}

} // namespace
