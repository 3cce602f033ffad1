#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/render/ViewFit.h"
#include "support/TempDir.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using engine::Vector2;

// What a window test looks at: the run's length, more options, and points of the game's 1080 x 1920 screen
// (bottom-left origin) that show only the background and that must show something else.
struct Shot {
    const char* name;
    double seconds;
    std::vector<std::string> options;
    Vector2 background;
    std::vector<std::pair<const char*, Vector2>> marks;
};

// At 3 s the start-up scene holds its jingle: the logo faded in, the progress bar at 90% and its text.
const Shot kStartUpScene{
    "the start-up scene", 3, {}, {540, 1800}, {{"the logo", {540, 1160}}, {"the bar", {300, 320}}}};

// Stage 1 of a fresh game just after it is entered (at about 3.6 s), before the first customer comes in: the
// floor, the left cash desk's middle piece and the employee standing at its start cell.
const Shot kStageOne{"stage 1", 4.5, {}, {593, 469}, {{"the cash desk", {260, 934}}, {"the employee", {260, 1432}}}};

constexpr int kWindowWidth = 540; // the window's default size
constexpr int kWindowHeight = 960;
constexpr auto kPatience = std::chrono::seconds(120);

// A child process with its output in files, ended with SIGKILL if still running when this goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const std::string& logPath,
          int keepFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        (void)keepFd; // inherited: opened without close-on-exec
        std::vector<std::string> args = argv;
        std::vector<char*> argp;
        for (std::string& arg : args) {
            argp.push_back(arg.data());
        }
        argp.push_back(nullptr);
        std::vector<std::string> env = environment;
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        if (posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid > 0; }
    void Signal(int signal) const { ::kill(pid, signal); }
    // The exit code, 128 + the signal, or nullopt when it did not end in time (then it is killed).
    std::optional<int> Wait(std::chrono::steady_clock::duration patience = kPatience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            int status = 0;
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    void Stop() {
        if (pid > 0 && !ended) {
            ::kill(pid, SIGTERM);
            if (!Wait(std::chrono::seconds(10))) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ended = true;
            }
        }
    }

private:
    pid_t pid = -1;
    bool ended = false;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment for the game: this one without any display but the given one.
std::vector<std::string> Environment(const std::string& display) {
    std::vector<std::string> out;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") || text.starts_with("ASAN_OPTIONS=")) {
            continue;
        }
        out.push_back(text);
    }
    if (!display.empty()) {
        out.push_back("DISPLAY=" + display);
    }
    // The X and GL libraries a window loads keep memory to the end; their leaks are not the game's, whose own
    // are checked by every headless run.
    out.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    return out;
}

// An X server of our own on a display number it picks itself (-displayfd), so parallel runs never collide; it
// writes the number once it takes connections.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& logPath) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        server = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]),
                                                                  "-screen", "0", "1080x1920x24", "-nolisten", "tcp"},
                                         Environment(""), logPath, fds[1]);
        ::close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (server->Started() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) {
                continue;
            }
            char c = 0;
            if (::read(fds[0], &c, 1) != 1) {
                break; // the server ended without a display
            }
            if (c == '\n') {
                name = ":" + number;
                break;
            }
            number += c;
        }
        ::close(fds[0]);
    }
    ~VirtualDisplay() {
        if (server) {
            server->Stop();
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server did not come up.
    const std::string& Name() const { return name; }

private:
    std::unique_ptr<Child> server;
    std::string name;
};

using Rgb = std::array<int, 3>;

Rgb PixelAt(const engine::Texture2D& picture, Vector2 screenPoint) {
    const engine::ViewFit fit = engine::ViewFit::Of(1080, 1920, picture.Width(), picture.Height());
    const Vector2 at = fit.ToTarget(screenPoint);
    engine::Color c = picture.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    return {engine::Texture2D::ToByte(c.r), engine::Texture2D::ToByte(c.g), engine::Texture2D::ToByte(c.b)};
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Runs the game for the shot and returns its screenshot; display empty runs it headless.
std::shared_ptr<engine::Texture2D> RunGame(const Shot& shot, const testing_support::TempDir& dir,
                                           const std::string& display, std::string& log) {
    const std::string kind = display.empty() ? "headless" : "window";
    const std::string png = dir.String() + "/" + kind + ".png";
    const std::string logPath = dir.String() + "/" + kind + ".log";
    std::vector<std::string> argv{TINDLEBY_EXECUTABLE,
                                  "--seconds",
                                  std::to_string(shot.seconds),
                                  "--screenshot",
                                  png,
                                  "--mute",
                                  "--data-dir",
                                  dir.String() + "/" + kind + "-data"};
    if (display.empty()) {
        argv.push_back("--headless");
    }
    argv.insert(argv.end(), shot.options.begin(), shot.options.end());
    Child game(argv, Environment(display), logPath);
    EXPECT_TRUE(game.Started());
    std::optional<int> code = game.Wait();
    log = ReadFile(logPath);
    EXPECT_EQ(code, 0) << log;
    return engine::Texture2D::LoadPng(png);
}

// The real program in a real window on a virtual X display: the window opens (not the headless fallback), and
// its screenshot is the window's size, not blank, and shows the shot's marks over the background, as the
// headless picture of the same moment does.
class WindowShotTest : public testing::TestWithParam<const Shot*> {};

TEST_P(WindowShotTest, TheGameShowsInAWindowAsItDoesHeadless) {
    const Shot& shot = *GetParam();
    SCOPED_TRACE(shot.name);
    testing_support::TempDir dir;
    VirtualDisplay display(dir.String() + "/xvfb.log");
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start (scripts/setup installs xvfb): "
                                         << ReadFile(dir.String() + "/xvfb.log");

    std::string log;
    auto window = RunGame(shot, dir, display.Name(), log);
    ASSERT_TRUE(window) << log;
    EXPECT_EQ(log.find("running headless"), std::string::npos) << log;
    EXPECT_NE(log.find("SdlBackend: a 540x960 window"), std::string::npos) << log;
    EXPECT_EQ(window->Width(), kWindowWidth);
    EXPECT_EQ(window->Height(), kWindowHeight);

    int differing = 0;
    const engine::Color corner = window->GetPixel(0, 0);
    for (int y = 0; y < window->Height(); y += 7) {
        for (int x = 0; x < window->Width(); x += 7) {
            differing += window->GetPixel(x, y) != corner;
        }
    }
    EXPECT_GT(differing, 100) << "a blank window";

    auto headless = RunGame(shot, dir, "", log);
    ASSERT_TRUE(headless) << log;
    EXPECT_EQ(headless->Width(), 1080);
    EXPECT_EQ(headless->Height(), 1920);

    const Rgb background = PixelAt(*window, shot.background);
    EXPECT_LE(Distance(background, PixelAt(*headless, shot.background)), 8) << "the background";
    for (const auto& [what, where] : shot.marks) {
        const Rgb seen = PixelAt(*window, where);
        EXPECT_GT(Distance(seen, background), 40) << what << " is not there";
        // Both painters paint one draw list; only the scaling's filtering may differ a little.
        EXPECT_LE(Distance(seen, PixelAt(*headless, where)), 24) << what << " differs from the headless picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, WindowShotTest, testing::Values(&kStartUpScene, &kStageOne),
                         [](const testing::TestParamInfo<const Shot*>& param) {
                             return param.param == &kStageOne ? "StageOne" : "StartUpScene";
                         });

// A window without --seconds runs until it is closed, and a quit signal still ends it as it ends a headless run:
// through the quit path (saved, stamped), exit 0, naming the signal. SDL's video must leave the game's signal
// handlers as they are.
TEST(WindowTest, AQuitSignalEndsAWindowRunThroughTheQuitPath) {
    testing_support::TempDir dir;
    VirtualDisplay display(dir.String() + "/xvfb.log");
    ASSERT_FALSE(display.Name().empty()) << ReadFile(dir.String() + "/xvfb.log");
    const std::string logPath = dir.String() + "/run.log";
    // No --seconds: a window runs until it is closed.
    Child game({TINDLEBY_EXECUTABLE, "--mute", "--data-dir", dir.String() + "/data"}, Environment(display.Name()),
               logPath);
    ASSERT_TRUE(game.Started());
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (ReadFile(logPath).find("logo fade done") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(ReadFile(logPath).find("SdlBackend: a 540x960 window"), std::string::npos) << ReadFile(logPath);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << ReadFile(logPath);
    EXPECT_NE(ReadFile(logPath).find("tindleby: quit on SIGTERM"), std::string::npos) << ReadFile(logPath);
}

// Without any display the program says so and runs headless; its screenshot is the software renderer's.
TEST(WindowTest, WithoutADisplayTheRunIsHeadlessAndSaysSo) {
    testing_support::TempDir dir;
    const std::string png = dir.String() + "/shot.png";
    const std::string logPath = dir.String() + "/run.log";
    Child game({TINDLEBY_EXECUTABLE, "--seconds", "1", "--screenshot", png, "--data-dir", dir.String() + "/data"},
               Environment(""), logPath);
    ASSERT_TRUE(game.Started());
    std::optional<int> code = game.Wait();
    const std::string log = ReadFile(logPath);
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("no display"), std::string::npos) << log;
    EXPECT_NE(log.find("running headless"), std::string::npos) << log;
    auto picture = engine::Texture2D::LoadPng(png);
    ASSERT_TRUE(picture) << log;
    EXPECT_EQ(picture->Width(), 1080);
}

// A screenshot that cannot be written fails the run: a check must not read an old picture as this run's.
TEST(WindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    testing_support::TempDir dir;
    const std::string logPath = dir.String() + "/run.log";
    Child game({TINDLEBY_EXECUTABLE, "--headless", "--seconds", "0.1", "--screenshot",
                dir.String() + "/no/such/dir/x.png", "--data-dir", dir.String() + "/data"},
               Environment(""), logPath);
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 1);
    EXPECT_NE(ReadFile(logPath).find("the screenshot could not be written"), std::string::npos) << ReadFile(logPath);
}

} // namespace
