// The tindleby program itself, run as a player or a script runs it: exit codes, the last line, quit signals, and
// two games on one data folder.

#include "engine/store/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/SystemClock.h"
#include "foundation/save/Const.h"
#include "foundation/save/PlayerPrefsUtil.h"
#include "support/ContentCopy.h"
#include "support/TempDir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The unprivileged player when the tests run as root (CI does): root opens any file, whatever its owner.
constexpr uid_t kPlayerUid = 65534;

// A guard against a hung program, not a measurement: a run under the sanitizers reaches the main scene in seconds.
constexpr auto kPatience = std::chrono::seconds(120);

// One launch of the program with its output on pipes.
class Program {
public:
    explicit Program(const std::vector<std::string>& args, bool asPlayer = false) {
        int outPipe[2];
        int errPipe[2];
        if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        // Headless even on a machine with a display: these runs must not open windows.
        std::vector<std::string> argv{TINDLEBY_EXECUTABLE, "--headless"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) {
            pointers.push_back(arg.data());
        }
        pointers.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            ::dup2(outPipe[1], STDOUT_FILENO);
            ::dup2(errPipe[1], STDERR_FILENO);
            if (asPlayer && ::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kPlayerUid) != 0 || ::setuid(kPlayerUid) != 0)) {
                _exit(126);
            }
            ::execv(pointers[0], pointers.data());
            _exit(127);
        }
        ::close(outPipe[1]);
        ::close(errPipe[1]);
        outFd = outPipe[0];
        errFd = errPipe[0];
    }
    ~Program() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            Wait();
        }
        for (int fd : {outFd, errFd}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads until the program's standard output holds text; false if it ended first or took too long.
    bool WaitForOutput(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (out.find(text) == std::string::npos) {
            if (!ReadSome(deadline)) {
                return false;
            }
        }
        return true;
    }

    void Signal(int signal) const { ::kill(pid, signal); }

    // Stops reading the standard output, as a pager or `head` does once it has what it wants.
    void CloseOutput() {
        if (outFd >= 0) {
            ::close(outFd);
            outFd = -1;
        }
    }

    // Stops the program with SIGSTOP and returns once it is stopped, so signals sent next wait for SIGCONT.
    bool Pause() const {
        ::kill(pid, SIGSTOP);
        int status = 0;
        return ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
    }

    // Reads the rest of the output and returns the exit code (128 + the signal for one that killed it).
    int Wait() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (ReadSome(deadline)) {
        }
        if (outFd >= 0 || errFd >= 0) {
            ADD_FAILURE() << "the program did not end in time";
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // The last line the program wrote to its error output: where a failed run says why.
    std::string LastErrorLine() const {
        std::string text = err;
        while (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        size_t start = text.rfind('\n');
        return start == std::string::npos ? text : text.substr(start + 1);
    }

    std::string out;
    std::string err;

private:
    // Reads what is there from either pipe; false once both are closed or the deadline passed.
    bool ReadSome(std::chrono::steady_clock::time_point deadline) {
        if (outFd < 0 && errFd < 0) {
            return false;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watch[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
        if (::poll(watch, 2, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        int* fds[2] = {&outFd, &errFd};
        std::string* texts[2] = {&out, &err};
        for (int i = 0; i < 2; ++i) {
            if (*fds[i] < 0 || watch[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            ssize_t got = ::read(*fds[i], buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<size_t>(got));
            } else {
                ::close(*fds[i]);
                *fds[i] = -1;
            }
        }
        return true;
    }

    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    bool ended = false;
};

struct Store {
    bool opened = false;
    int launchCount = 0;
    std::optional<engine::DateTime> logout;
};

Store ReadStore(const std::string& dataDir) {
    Store store;
    store.opened = static_cast<bool>(engine::PlayerPrefs::Open(dataDir));
    store.launchCount = engine::PlayerPrefs::GetInt(Const::Save::LaunchCount);
    if (engine::PlayerPrefs::HasKey(Const::Save::LastLoggedoutDate)) {
        store.logout = Utils::PlayerPrefsUtil::GetDateTime(Const::Save::LastLoggedoutDate);
    }
    engine::PlayerPrefs::Close();
    return store;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A signal used to end the run without the quit path: the logout time was never stamped. Each one must now run
// the same path as the end of --seconds and exit 0.
TEST(MainTest, QuitSignalsEndTheRunThroughTheQuitPath) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing_support::TempDir data("tindleby-main");
        Program game({"--seconds", "inf", "--data-dir", data.String()});
        ASSERT_TRUE(game.WaitForOutput("scene Main active")) << game.err;
        game.Signal(signal);
        EXPECT_EQ(game.Wait(), 0) << game.err;
        EXPECT_NE(game.out.find("tindleby: quit on SIG"), std::string::npos) << game.out;
        Store store = ReadStore(data.String());
        ASSERT_TRUE(store.opened);
        EXPECT_EQ(store.launchCount, 1) << "the store was saved";
        ASSERT_TRUE(store.logout.has_value()) << "the quit hooks stamped the logout time";
        // The run went faster than real time; the stamp still is not in the future.
        EXPECT_LE(*store.logout, engine::SystemClock().Now());
    }
}

// `tindleby | head` closes the game's output while it runs. The next status line used to kill the game with SIGPIPE,
// which skips the quit path like any other fatal signal: no logout time and the unsaved progress gone.
TEST(MainTest, OutputClosedByItsReaderDoesNotKillTheRun) {
    testing_support::TempDir data("tindleby-main");
    Program game({"--seconds", "40", "--data-dir", data.String()});
    ASSERT_TRUE(game.WaitForOutput("scene Main active")) << game.err;
    game.CloseOutput();
    EXPECT_EQ(game.Wait(), 0) << game.err;
    Store store = ReadStore(data.String());
    ASSERT_TRUE(store.opened);
    EXPECT_EQ(store.launchCount, 1) << "the store was saved";
    EXPECT_TRUE(store.logout.has_value()) << "the quit hooks stamped the logout time";
}

// A player pressing Ctrl-C twice wants out now, even while the quit path runs. Both signals wait while the
// program is stopped, so both handlers run before its loop looks at the flag.
TEST(MainTest, SecondSignalExitsAtOnce) {
    testing_support::TempDir data("tindleby-main");
    Program game({"--seconds", "inf", "--data-dir", data.String()});
    ASSERT_TRUE(game.WaitForOutput("scene Main active")) << game.err;
    ASSERT_TRUE(game.Pause());
    game.Signal(SIGTERM);
    game.Signal(SIGINT);
    game.Signal(SIGCONT);
    int code = game.Wait();
    EXPECT_TRUE(code == 128 + SIGTERM || code == 128 + SIGINT) << code;
    EXPECT_EQ(game.out.find("tindleby: quit on"), std::string::npos) << "the quit path did not run to its end";
}

// Two games on one folder each overwrote the other's saves. The second must stop before touching anything.
TEST(MainTest, SecondGameOnTheDataFolderStopsAtOnce) {
    testing_support::TempDir data("tindleby-main");
    Program first({"--seconds", "inf", "--data-dir", data.String()});
    ASSERT_TRUE(first.WaitForOutput("scene Splash active")) << first.err;

    Program second({"--seconds", "5", "--data-dir", data.String()});
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.LastErrorLine().find("tindleby: cannot start: the player's data cannot be used: the data folder " +
                                          data.String() + " is in use by another running game"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out.find("scene Splash active"), std::string::npos) << "the second game ran: " << second.out;

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.err;
    EXPECT_EQ(ReadStore(data.String()).launchCount, 1) << "only the first game counted a launch";
}

// A store left by a run with raised rights belongs to another user. It used to be set aside as damaged and a fresh
// store started: to the player, all progress gone. It must stay as it is, and the game must say why it stops.
TEST(MainTest, StoreTheGameCannotOpenIsLeftAndTheGameStops) {
    testing_support::TempDir data("tindleby-main");
    {
        Program raised({"--seconds", "1", "--data-dir", data.String()});
        ASSERT_EQ(raised.Wait(), 0) << raised.err;
    }
    fs::path file = data.Path() / "prefs.db";
    const std::string before = ReadBytes(file);
    ASSERT_FALSE(before.empty());
    if (::geteuid() == 0) {
        // The folder is the player's, its files root's.
        ASSERT_EQ(::chown(data.Path().c_str(), kPlayerUid, kPlayerUid), 0);
    } else {
        fs::permissions(file, fs::perms::owner_read);
    }

    Program player({"--seconds", "5", "--data-dir", data.String()}, true);
    EXPECT_EQ(player.Wait(), 1) << player.err;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string last = player.LastErrorLine();
    EXPECT_NE(last.find("tindleby: cannot start: the player's data cannot be used: cannot open"), std::string::npos)
        << player.err;
    EXPECT_NE(last.find("Permission denied; left as it is"), std::string::npos) << last;
    EXPECT_EQ(ReadBytes(file), before) << "the player's store must not change";
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.db.corrupt-1"));
    EXPECT_EQ(ReadStore(data.String()).launchCount, 1);
}

// A run that could not do its job used to exit 0. The last line must say what is missing, after everything else.
TEST(MainTest, RunThatCannotDoItsJobExitsNonZeroNamingWhatIsMissing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // A content copy to break; the run gets it as --content when set.
        std::function<void(const testing_support::ContentCopy&)> breakContent;
        int exitCode;
        const char* lastLine;
    };
    const Case cases[] = {
        {"a full run", {"--seconds", "5"}, {}, 0, ""},
        {"--seconds nan", {"--seconds", "nan"}, {}, 2, ""},
        {"--time-scale nan", {"--time-scale", "nan"}, {}, 2, ""},
        {"missing content folder",
         {"--seconds", "5", "--content", "/nonexistent/content"},
         {},
         1,
         "tindleby: cannot start: the content folder /nonexistent/content is missing"},
        {"missing start-up scene",
         {"--seconds", "5"},
         [](const testing_support::ContentCopy& content) { content.Remove("Scenes/Splash.json"); },
         1,
         "tindleby: cannot start: the scene Splash is missing or broken"},
        {"missing main scene",
         {"--seconds", "5"},
         [](const testing_support::ContentCopy& content) { content.Remove("Scenes/Main.json"); },
         1,
         "tindleby: the run failed: the scene Main is missing or broken"},
        {"table that fails to load",
         {"--seconds", "5"},
         [](const testing_support::ContentCopy& content) { content.Write("Tables/json/productInfo.json", "[{"); },
         1,
         "tindleby: the run failed: the game data did not load: table \"productInfo\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir data("tindleby-main");
        testing_support::ContentCopy content;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data.String()});
        if (c.breakContent) {
            c.breakContent(content);
            args.insert(args.end(), {"--content", content.String()});
        }
        Program game(args);
        EXPECT_EQ(game.Wait(), c.exitCode) << game.err;
        if (c.exitCode == 2) {
            EXPECT_NE(game.err.find("Usage: tindleby"), std::string::npos) << game.err;
        } else if (c.exitCode == 1) {
            EXPECT_NE(game.LastErrorLine().find(c.lastLine), std::string::npos) << game.err;
        } else {
            EXPECT_EQ(game.err.find("tindleby: the run failed"), std::string::npos) << game.err;
            EXPECT_NE(game.out.find("tindleby: quit after 5 s"), std::string::npos) << game.out;
        }
    }
}

} // namespace
