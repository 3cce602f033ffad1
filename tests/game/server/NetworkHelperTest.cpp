/*
 * Runs NetworkHelper against a loopback HTTP server and checks that a request ends in one
 * callback, with the reply's JSON root on success and null on failure. The server tests choose a
 * canned reply or failure mode, send through the fixture, then step frames until the Answers
 * recorder has something; stepping is needed because Send never answers from inside its own call.
 * A LogCapture must exist before the action whose lines it checks. The rule tests call the static
 * reply and address checks directly, without a server, and the settings tests swap the settings
 * that the static accessors share.
 */
#include "game/server/NetworkHelper.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "foundation/framework/QVMisc.h"
#include "game/GameServerFixture.h"
#include "sdk/HttpClient.h"
#include "sdk/NetworkReachability.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using testing_support::LoopbackGameServer;
using Mode = LoopbackGameServer::Mode;

class NetworkHelperTest : public testing_support::GameServerFixture {
protected:
    // The callback fills answers on a later frame, so the object must outlive this call; the tests
    // take theirs from NewAnswers() for that reason.
    void Send(const std::string& path, const nlohmann::ordered_json& request, Answers& answers) {
        NetworkHelper::Instance()->Send(path, request, Record(answers));
    }
    // With a single field in an ordered_json the dumped text is predictable: Probe("x") gives
    // {"probe":"x"}. The Base64 test depends on that exact text.
    static nlohmann::ordered_json Probe(const std::string& value) {
        nlohmann::ordered_json request;
        request["probe"] = value;
        return request;
    }
};

TEST_F(NetworkHelperTest, SuccessHandsTheReplyRootOverOnceAndLogsSendSuccess) {
    // The extra fields sit beside "result", not in it, so finding them in the answer proves that
    // the callback gets the whole root.
    server->SetCannedReply(R"({"result":{"status":0},"authKey":"k1","count":2})");
    engine::LogCapture capture;
    Answers& answers = NewAnswers();
    Send("User/login", Probe("x"), answers);
    // Never inside the call that sent it: the caller's code after Send runs first.
    EXPECT_EQ(answers.Count(), 0u);
    ASSERT_TRUE(AwaitAnswer(answers));
    // This must stop the test on failure, because calls[0] below is a valid index only when an
    // answer was recorded.
    ASSERT_EQ(answers.Count(), 1u);
    ASSERT_TRUE(answers.calls[0].has_value());
    EXPECT_EQ(answers.Reply()["authKey"], "k1");
    EXPECT_EQ(answers.Reply()["count"], 2);
    EXPECT_TRUE(capture.Contains("Send Success."));
}

TEST_F(NetworkHelperTest, EveryFailureModeEndsInExactlyOneNullCallback) {
    struct Case {
        const char* name;
        Mode mode;
        const char* logged; // a piece of the "Send Fail. Msg: " line
    };
    // The rows fail at different layers: the reply's own status, the parser, the HTTP status and
    // the connection. The HTTP 500 row carries a body that would count as success, so it passes
    // only when the HTTP status overrules the JSON. The last row expects just the path, which
    // leaves the wording of the transport error open.
    const Case cases[] = {
        {"status 1", Mode::StatusOne, "status 1: rejected"},
        {"not JSON", Mode::NotJson, "not JSON"},
        {"HTTP 500 with a success body", Mode::Http500, "HTTP 500"},
        {"connection closed mid-reply", Mode::CloseConnection, "User/login"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->SetMode(c.mode);
        // A new capture for each row keeps a line logged by an earlier row from satisfying this
        // one.
        engine::LogCapture capture;
        Answers& answers = NewAnswers();
        Send("User/login", Probe("x"), answers);
        ASSERT_TRUE(AwaitAnswer(answers));
        EXPECT_TRUE(answers.GotNull());
        EXPECT_TRUE(capture.Contains("Send Fail. Msg: User/login"));
        EXPECT_TRUE(capture.Contains(c.logged));
        EXPECT_FALSE(capture.Contains("Send Success."));
    }
}

TEST_F(NetworkHelperTest, SilentPeerTimesOutIntoOneNullWhileFramesKeepRunning) {
    UseServer(300);
    server->SetMode(Mode::Silence);
    engine::LogCapture capture;
    Answers& answers = NewAnswers();
    // Baseline for the frame check below: a difference above 2 means that the main loop went on
    // running while the request was waiting.
    const int64_t sentAt = engine::Time::FrameCount();
    Send("User/checkSave", Probe("x"), answers);
    // A client that blocked the main loop would have answered by the end of the first frame.
    Step();
    EXPECT_EQ(answers.Count(), 0u);
    // Once the server has seen the request, the null can only come from waiting for a reply, not
    // from a connection that was never made.
    ASSERT_TRUE(StepUntilReal([&] { return server->RequestCount() >= 1; }));
    ASSERT_TRUE(AwaitAnswer(answers));
    EXPECT_TRUE(answers.GotNull());
    EXPECT_GT(engine::Time::FrameCount() - sentAt, 2);
    EXPECT_TRUE(capture.Contains("Send Fail. Msg: User/checkSave"));
}

TEST_F(NetworkHelperTest, ServerThatIsGoneAndRefusedAddressesAnswerNullWithoutSending) {
    // With the server stopped the address is still an allowed one, so this null comes from the
    // failed connection. The second half gets its null from the address rule instead.
    server->Stop();
    Answers& refusedPort = NewAnswers();
    Send("User/login", Probe("x"), refusedPort);
    ASSERT_TRUE(AwaitAnswer(refusedPort));
    EXPECT_TRUE(refusedPort.GotNull());

    // Created before SetSettings, because the error about the address is logged there and not at
    // the first Send.
    engine::LogCapture capture;
    GameServerSettings plain;
    plain.baseUrl = "http://api.tindleby.example/";
    NetworkHelper::SetSettings(plain);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "neither https nor http on this machine"));
    Answers& refusedAddress = NewAnswers();
    Send("User/login", Probe("x"), refusedAddress);
    // Even a request that is refused without any network traffic is answered on a later frame, so
    // callers see the same order in every case.
    EXPECT_EQ(refusedAddress.Count(), 0u);
    Step(3);
    EXPECT_TRUE(refusedAddress.GotNull());
    EXPECT_TRUE(capture.Contains("the game server address is refused"));
    EXPECT_EQ(sdk::HttpClient::ActiveCount(), 0u);
}

TEST_F(NetworkHelperTest, ForcedOfflineSendsNothingAndAnswersNull) {
    // Changes a copy of the current settings, so the address still points at the running server.
    // The request count of 0 below is then due to the switch alone.
    GameServerSettings settings = NetworkHelper::Settings();
    settings.forceOffline = true;
    NetworkHelper::SetSettings(settings);
    EXPECT_FALSE(NetworkHelper::IsConnectedNetwork());
    Answers& answers = NewAnswers();
    Send("User/login", Probe("x"), answers);
    Step(3);
    EXPECT_TRUE(answers.GotNull());
    EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(NetworkHelperTest, Base64PlusSlashAndPaddingSurviveTheFormEncoding) {
    // This request's Base64 holds '+', '/' and '=': unescaped, a form decoder turns '+' into a space.
    const nlohmann::ordered_json request = Probe("a?aa>");
    // The text is 17 bytes long, so the last group of three is one short and gets one '='. The
    // group "a? (with its quote) encodes to ImE/ and the group aa> to YWE+, which supplies the
    // other two characters.
    const std::string base64 = QVMisc::EncodeBase64(request.dump());
    ASSERT_EQ(base64, "eyJwcm9iZSI6ImE/YWE+In0=");
    server->SetCannedReply(R"({"result":{"status":0}})");
    Answers& answers = NewAnswers();
    Send("User/checkSave", request, answers);
    ASSERT_TRUE(AwaitAnswer(answers));
    ASSERT_EQ(server->RequestCount(), 1u);
    const LoopbackGameServer::Request got = server->Requests()[0];
    EXPECT_EQ(got.path, "User/checkSave");
    EXPECT_EQ(got.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(got.formNames, std::vector<std::string>{"params"});
    // Follows the body through its layers: rawBody is the escaped form, with %2F for '/', %2B for
    // '+' and %3D for '='; params is the Base64 after form decoding; json is the text after Base64
    // decoding.
    EXPECT_EQ(got.rawBody, "params=eyJwcm9iZSI6ImE%2FYWE%2BIn0%3D");
    EXPECT_EQ(got.params, base64);
    EXPECT_EQ(got.json, R"({"probe":"a?aa>"})");
}

TEST_F(NetworkHelperTest, FailureLogsNeverCarryTheBodies) {
    // The request holds a key and the error page's body claims an account: neither may reach the log.
    nlohmann::ordered_json request;
    request["authKey"] = "secret-account-key";
    server->SetMode(Mode::Http500);
    engine::LogCapture capture;
    Answers& answers = NewAnswers();
    Send("User/loadData", request, answers);
    ASSERT_TRUE(AwaitAnswer(answers));
    EXPECT_TRUE(answers.GotNull());
    // Goes through every captured line, not just the failure line, so a body logged at another
    // step or level is found too.
    for (const engine::LogLine& line : capture.Lines()) {
        EXPECT_EQ(line.message.find("secret-account-key"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("from-an-error-page"), std::string::npos) << line.message;
        // The request travels as Base64, so a log line could give away the key without containing
        // its plain text.
        EXPECT_EQ(line.message.find(QVMisc::EncodeBase64(request.dump())), std::string::npos) << line.message;
    }
}

TEST_F(NetworkHelperTest, ACallbackThatThrowsIsLoggedAndNotCalledAgain) {
    server->SetCannedReply(R"({"result":{"status":0}})");
    engine::LogCapture capture;
    int calls = 0;
    // Passes its own callback instead of a recorder, because this one has to throw. The exception
    // must be caught inside the frame step; if it came out through StepUntilReal, the test would
    // fail.
    NetworkHelper::Instance()->Send("User/checkSave", Probe("x"), [&](const nlohmann::json*) {
        ++calls;
        throw std::runtime_error("screen went away");
    });
    ASSERT_TRUE(StepUntilReal([&] { return calls > 0; }));
    // Gives a second call time to show up, such as a null sent because the first call failed.
    Step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "screen went away"));
}

TEST_F(NetworkHelperTest, RequestsInFlightTogetherEachAnswerOnce) {
    server->SetCannedReply(R"({"result":{"status":0}})");
    // Separate recorders reveal an answer delivered to the wrong callback: two for a and none for
    // b would still add up. Two of the requests share a path, so the path cannot serve to tell
    // requests apart.
    Answers& a = NewAnswers();
    Answers& b = NewAnswers();
    Answers& c = NewAnswers();
    Send("User/checkSave", Probe("a"), a);
    Send("User/loadData", Probe("b"), b);
    Send("User/checkSave", Probe("c"), c);
    ASSERT_TRUE(StepUntilReal([&] { return a.Count() && b.Count() && c.Count(); }));
    Step(5);
    EXPECT_EQ(a.Count(), 1u);
    EXPECT_EQ(b.Count(), 1u);
    EXPECT_EQ(c.Count(), 1u);
    EXPECT_EQ(server->RequestCount(), 3u);
}

TEST_F(NetworkHelperTest, EngineShutdownAnswersRequestsStillInFlight) {
    server->SetMode(Mode::Silence);
    Answers& answers = NewAnswers();
    Send("User/checkSave", Probe("x"), answers);
    ASSERT_TRUE(StepUntilReal([&] { return server->RequestCount() >= 1; }));
    // No frame is stepped after this, so the null has to be delivered before Shutdown returns.
    engine::Engine::Shutdown();
    EXPECT_TRUE(answers.GotNull());
}

TEST(NetworkHelperRules, SuccessNeedsResultStatusTheNumberZero) {
    struct Case {
        const char* body;
        bool success;
    };
    // The comparison is numeric, so 0.0 passes like 0, while the string "0" and false do not. A
    // missing status, a "result" that is no object and a root that is an array or a number must
    // give false without throwing.
    const Case cases[] = {
        {R"({"result":{"status":0}})", true},
        {R"({"result":{"status":0.0},"x":1})", true},
        {R"({"result":{"status":1}})", false},
        {R"({"result":{"status":"0"}})", false},
        {R"({"result":{"status":false}})", false},
        {R"({"result":{}})", false},
        {R"({"result":0})", false},
        {R"({"status":0})", false},
        {R"([{"result":{"status":0}}])", false},
        {R"(0)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkHelper::IsSuccess(nlohmann::json::parse(c.body)), c.success) << c.body;
    }
}

TEST(NetworkHelperRules, OnlyHttpsOrPlainHttpToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://api.tindleby.example/", true},
        {"HTTPS://api.tindleby.example/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:9/", true},
        {"http://[::1]:9/", true},
        {"http://api.tindleby.example/", false},
        {"http://127.0.0.1.example/", false},
        {"http://128.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"api.tindleby.example/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkHelper::IsAllowedBaseUrl(c.url), c.allowed) << c.url;
    }
}

using NetworkHelperSettingsTest = testing_support::GameFixture;

TEST_F(NetworkHelperSettingsTest, ShippedSettingsAreHttpsAndTheOnlineFlagFollowsTheServerAndTheSwitch) {
    const GameServerSettings& shipped = NetworkHelper::Settings();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(shipped.baseUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(shipped.baseUrl.back(), '/');
    EXPECT_GT(shipped.timeoutMilliseconds, 0);

    // A machine whose only interface up is the loopback one reaches a local server and nothing else.
    sdk::NetworkReachability::SetInterfaceSource([] {
        return std::vector<sdk::NetworkInterfaceInfo>{{"lo", true, true, true, true}};
    });
    // The shipped address is not on this machine, so a loopback interface alone counts as offline.
    // The interface stays the same below; only the server address changes the result.
    EXPECT_FALSE(NetworkHelper::IsConnectedNetwork());
    GameServerSettings local;
    local.baseUrl = "http://127.0.0.1:1"; // the missing "/" is added
    NetworkHelper::SetSettings(local);
    EXPECT_EQ(NetworkHelper::Settings().baseUrl, "http://127.0.0.1:1/");
    EXPECT_TRUE(NetworkHelper::IsConnectedNetwork());
    local.forceOffline = true;
    NetworkHelper::SetSettings(local);
    EXPECT_FALSE(NetworkHelper::IsConnectedNetwork());
}

TEST_F(NetworkHelperSettingsTest, BrokenOrMissingSettingsKeepTheDefaults) {
    UseContentCopyWith({{"Settings/GameServer.json", "{ not json"}});
    engine::LogCapture capture;
    // Load does not throw on unreadable JSON: the caller gets the same values as a
    // default-constructed GameServerSettings, and the problem shows only as a warning in the log.
    GameServerSettings broken = GameServerSettings::Load();
    EXPECT_EQ(broken.baseUrl, GameServerSettings{}.baseUrl);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Settings/GameServer is not readable"));
}

} // namespace
