// The game-server client against a server that misbehaves: slow, silent, trickling, truncated, oversized and
// malformed replies, and addresses nobody listens on. Every request must end in exactly one callback, no later
// than its time-out allows, and the frame loop must keep running while a request waits.

#include "engine/core/Log.h"
#include "game/GameServerFixture.h"
#include "game/server/NetworkHelper.h"
#include "sdk/HttpClient.h"
#include "support/LoopbackGameServer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::LoopbackGameServer;
using Mode = LoopbackGameServer::Mode;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Beyond the time-out, the frame that sees the end and the scheduler's next pass; far below a second time-out.
constexpr milliseconds kAnswerSlack{1500};

class GameServerFaultTest : public testing_support::GameServerFixture {
protected:
    struct Timed {
        Answers* answers = nullptr;
        Clock::time_point sent;
        Clock::time_point answered;
    };

    // Sends a login and notes when its callback ran.
    Timed& SendTimed() {
        Timed& timed = timings.emplace_back();
        timed.answers = &NewAnswers();
        timed.sent = Clock::now();
        nlohmann::ordered_json request;
        request["token"] = "device-token";
        request["tokenType"] = "guest";
        auto record = Record(*timed.answers);
        NetworkHelper::Instance()->Send("User/login", request, [&timed, record](const nlohmann::json* reply) {
            timed.answered = Clock::now();
            record(reply);
        });
        return timed;
    }

    // Sends a login in this mode and steps until the server has it: the server picks its behaviour when a
    // request arrives, not when it is sent.
    Timed& SendInMode(Mode mode) {
        server->SetMode(mode);
        const std::size_t before = server->RequestCount();
        Timed& timed = SendTimed();
        EXPECT_TRUE(StepUntilReal([&] { return server->RequestCount() > before; })) << "the request never arrived";
        return timed;
    }

    bool AllAnswered() const {
        return std::all_of(timings.begin(), timings.end(), [](const Timed& t) { return t.answers->Count() > 0; });
    }

    // Stable addresses: the callbacks hold references into it.
    std::deque<Timed> timings;
};

// A port on 127.0.0.1 that nothing listens on: bound and closed again, so the connection is refused.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

TEST_F(GameServerFaultTest, EachFaultEndsInOneNullCallbackWithinItsTimeOut) {
    struct Case {
        const char* name;
        Mode mode;
        milliseconds delay;
    };
    const Case cases[] = {
        {"slower than the time-out", Mode::Slow, milliseconds(3000)},
        {"silent", Mode::Silence, milliseconds(0)},
        {"a body trickling a byte at a time", Mode::Trickle, milliseconds(50)},
        {"a success reply cut in half", Mode::Truncated, milliseconds(0)},
        {"a success reply over the size limit", Mode::Oversized, milliseconds(0)},
        {"the connection closing mid-reply", Mode::CloseConnection, milliseconds(0)},
    };
    const milliseconds timeout(600);
    UseServer(static_cast<int>(timeout.count()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetDelay(c.delay);
        Timed& timed = SendInMode(c.mode);
        ASSERT_TRUE(StepUntilReal([&] { return timed.answers->Count() > 0; }, timeout + kAnswerSlack * 2));
        Step(5);
        EXPECT_TRUE(timed.answers->GotNull());
        EXPECT_LE(timed.answered - timed.sent, timeout + kAnswerSlack) << "answered past its time-out";
    }
}

TEST_F(GameServerFaultTest, SlowButInTimeIsStillASuccess) {
    UseServer(5000);
    server->SetDelay(milliseconds(300));
    Timed& timed = SendInMode(Mode::Slow);
    ASSERT_TRUE(AwaitAnswer(*timed.answers));
    ASSERT_EQ(timed.answers->Count(), 1u);
    ASSERT_TRUE(timed.answers->calls[0].has_value());
    EXPECT_EQ(timed.answers->Reply()["authKey"], "key-device-token");
}

TEST_F(GameServerFaultTest, MalformedRepliesAnswerNullOnce) {
    // Replies a broken or hostile server could send with HTTP 200: none may reach a service as a success.
    const std::vector<std::string> bodies = {
        "",
        "{",
        R"({"result":{"status":0})",
        R"({"result":{"status":"0"},"authKey":"k"})",
        R"({"result":[0]})",
        R"({"result":{"status":null}})",
        R"({"result":{"status":1e400}})",
        std::string(64, '[') + std::string(64, ']'),
        "\xff\xfe{\"result\":{\"status\":0}}",
        "{\"result\":{\"status\":0,\"message\":\"\x01\x02\"},\"authKey\":\"\xc3\x28\"}",
        "null",
        "true",
        // Printing this status for the log once overflowed the stack (tests/fuzz/corpus/ServerReply).
        R"({"result":{"status":)" + std::string(100000, '[') + std::string(100000, ']') + "}}",
    };
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 80));
        server->SetCannedReply(body);
        Answers& answers = NewAnswers();
        nlohmann::ordered_json request;
        request["authKey"] = "k";
        NetworkHelper::Instance()->Send("User/loadData", request, Record(answers));
        ASSERT_TRUE(AwaitAnswer(answers));
        EXPECT_TRUE(answers.GotNull());
    }
}

TEST_F(GameServerFaultTest, RefusedConnectionsAnswerNullOnceWithinTheTimeOut) {
    const int port = ClosedPort();
    ASSERT_GT(port, 0);
    GameServerSettings settings;
    settings.baseUrl = "http://127.0.0.1:" + std::to_string(port) + "/";
    settings.timeoutMilliseconds = 2000;
    NetworkHelper::SetSettings(settings);
    Timed& timed = SendTimed();
    ASSERT_TRUE(StepUntilReal([&] { return timed.answers->Count() > 0; }));
    Step(5);
    EXPECT_TRUE(timed.answers->GotNull());
    EXPECT_LE(timed.answered - timed.sent, milliseconds(settings.timeoutMilliseconds) + kAnswerSlack);
    EXPECT_EQ(sdk::HttpClient::ActiveCount(), 0u);
}

TEST_F(GameServerFaultTest, ManyRequestsAgainstAStallingServerEachAnswerOnce) {
    const milliseconds timeout(800);
    UseServer(static_cast<int>(timeout.count()));
    const Mode modes[] = {Mode::Silence, Mode::Trickle, Mode::Slow, Mode::Truncated};
    server->SetDelay(milliseconds(100));
    for (int round = 0; round < 2; ++round) {
        for (Mode mode : modes) {
            SendInMode(mode);
            SendInMode(mode);
        }
    }
    ASSERT_TRUE(StepUntilReal([&] { return AllAnswered(); }, milliseconds(20000)));
    Step(10);
    for (const Timed& timed : timings) {
        EXPECT_EQ(timed.answers->Count(), 1u);
    }
    EXPECT_EQ(sdk::HttpClient::ActiveCount(), 0u);
}

// The client polls its transfers from the frame loop; one that waited on the network would hold a frame for the
// whole time-out. Each step while the server stalls must come back well within that, whatever the machine's speed:
// the bound is a third of the time-out, far above any frame of an idle scene, so only a blocking client fails it.
TEST_F(GameServerFaultTest, FramesKeepSteppingWhileTheServerStalls) {
    const milliseconds timeout(3000);
    UseServer(static_cast<int>(timeout.count()));
    server->SetDelay(milliseconds(200));
    for (Mode mode : {Mode::Silence, Mode::Trickle, Mode::Slow}) {
        SendInMode(mode);
    }
    Clock::duration longest{};
    int frames = 0;
    const Clock::time_point until = Clock::now() + milliseconds(1000);
    while (Clock::now() < until) {
        const Clock::time_point before = Clock::now();
        Step();
        longest = std::max(longest, Clock::now() - before);
        ++frames;
    }
    EXPECT_LT(longest, timeout / 3) << "a frame waited on the network";
    EXPECT_GT(frames, 10);
    ASSERT_TRUE(StepUntilReal([&] { return AllAnswered(); }, timeout + kAnswerSlack * 2));
    Step(5);
    for (const Timed& timed : timings) {
        EXPECT_EQ(timed.answers->Count(), 1u);
    }
}

// "1,1,...,1": a list of that many numbers.
std::string RepeatedOnes(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "1" : ",1";
    }
    return text;
}

// The reply handler itself, without a network: a hostile server's reply may nest as deep as it likes. Printing a
// deeply nested status for the log recursed once per level and overflowed the stack, so a reply nested deeper than
// the protocol ever needs is refused before anything reads it, and a status that is no number is logged by kind.
TEST(GameServerReplyTest, DeepOrOddRepliesAreRefusedWithoutRecursing) {
    const auto nested = [](std::size_t levels) {
        return R"({"result":{"status":0},"x":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    struct Case {
        std::string name;
        std::string body;
        bool answered;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a status nested 100000 deep",
         R"({"result":{"status":)" + std::string(100000, '[') + std::string(100000, ']') + "}}", false,
         "nests deeper than 64 levels"},
        {"a success at the limit", nested(NetworkHelper::kMaxReplyNesting - 1), true, ""},
        {"a success one level past it", nested(NetworkHelper::kMaxReplyNesting), false, "nests deeper than 64"},
        {"a status that is a long list", R"({"result":{"status":[)" + RepeatedOnes(5000) + "]}}", false,
         "status of kind array"},
        {"a status that is text", R"({"result":{"status":"0","message":"no"}})", false, R"(status "0": no)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        NetworkHelper::HttpResult result;
        result.status = 200;
        result.text = c.body;
        nlohmann::json root;
        EXPECT_EQ(NetworkHelper::ReadReply("User/loadData", result, root), c.answered);
        if (c.answered) {
            EXPECT_TRUE(NetworkHelper::IsSuccess(root));
        } else {
            EXPECT_TRUE(root.is_null());
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.logged));
        }
        for (const engine::LogLine& line : capture.Lines()) {
            EXPECT_LT(line.message.size(), 400u) << "a hostile reply made a long log line";
        }
    }
}

} // namespace
