/*
 * Tests the HTTP client's form encoding, URL handling and transfers, the last against a server on
 * this machine whose mode decides how it answers or fails. PostForm returns a shared transfer that
 * is still pending; the test then steps engine frames until it is marked done and reads the result
 * from the same object. The encoding and URL tests are static calls and need neither engine nor
 * server.
 */
#include "sdk/HttpClient.h"

#include "support/EngineFixture.h"
#include "support/LoopbackGameServer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using sdk::HttpClient;
using sdk::HttpTransfer;
using testing_support::LoopbackGameServer;

class HttpClientTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
    }
    // Reset comes first so that no transfer is still pending when the server and then the engine
    // go down.
    void TearDown() override {
        HttpClient::Reset();
        server.Stop();
        EngineFixture::TearDown();
    }
    // Gives up after 10 seconds of real time, so a transfer that never ends fails the caller's
    // assertion instead of hanging the run. That limit is longer than the largest timeout used
    // here, 5000 ms, so the transfer's own timeout comes first.
    bool StepUntilDone(const std::shared_ptr<const HttpTransfer>& transfer) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!transfer->done && std::chrono::steady_clock::now() < deadline) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return transfer->done;
    }

    LoopbackGameServer server;
};

TEST(HttpClientForm, FieldsArePercentEncodedInOrder) {
    struct Case {
        std::vector<sdk::HttpFormField> fields;
        const char* body;
    };
    // Letters, digits and -._~ pass unchanged and every other byte becomes %XX: a space is %20,
    // not +, and the two UTF-8 bytes C3 A9 become %C3%A9. An empty value keeps its equals sign.
    const Case cases[] = {
        {{{"params", "eyJ+a/b="}}, "params=eyJ%2Ba%2Fb%3D"},
        {{{"a", "x y"}, {"b", "1&2=3"}}, "a=x%20y&b=1%262%3D3"},
        {{{"keep", "AZaz09-._~"}}, "keep=AZaz09-._~"},
        {{{"utf8", "\xC3\xA9"}}, "utf8=%C3%A9"},
        {{{"empty", ""}}, "empty="},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpClient::EncodeForm(c.fields), c.body);
    }
}

TEST(HttpClientUrl, HostsThatAreThisMachine) {
    struct Case {
        const char* host;
        bool loopback;
    };
    // The whole 127.x.x.x range counts and case is ignored, but a longer name that merely begins
    // with a loopback name or address does not.
    const Case cases[] = {{"localhost", true},
                          {"LocalHost", true},
                          {"127.0.0.1", true},
                          {"127.255.0.9", true},
                          {"::1", true},
                          {"128.0.0.1", false},
                          {"10.0.0.1", false},
                          {"localhost.example", false},
                          {"127.0.0.1.example", false},
                          {"::2", false},
                          {"", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(HttpClient::IsLoopbackHost(c.host), c.loopback) << c.host;
    }
    // The scheme comes back in lower case and the brackets are stripped, which leaves the host in
    // the form IsLoopbackHost accepts.
    auto parts = HttpClient::ParseUrl("HTTP://[::1]:8080/User/");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->scheme, "http");
    EXPECT_EQ(parts->host, "::1");
    EXPECT_FALSE(HttpClient::ParseUrl("no scheme here").has_value());
}

TEST_F(HttpClientTest, ATransferEndsInALaterFrameNeverInsideTheCallThatStartedIt) {
    auto transfer = HttpClient::PostForm(server.BaseUrl() + "User/checkSave", {{"params", "e30="}}, 5000);
    // No frame has run since the call, so even a fast reply may not have completed the transfer.
    EXPECT_FALSE(transfer->done);
    ASSERT_TRUE(StepUntilDone(transfer));
    EXPECT_TRUE(transfer->received);
    EXPECT_EQ(transfer->statusCode, 200);
    EXPECT_NE(transfer->body.find("\"status\""), std::string::npos);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpClientTest, FailuresEndAsNotReceivedWithAReason) {
    struct Case {
        const char* name;
        std::string url;
        LoopbackGameServer::Mode mode;
        int timeout;
    };
    const std::vector<Case> cases{
        {"not http", "file:///etc/hostname", LoopbackGameServer::Mode::Protocol, 5000},
        {"closed mid-reply", server.BaseUrl() + "User/login", LoopbackGameServer::Mode::CloseConnection, 5000},
        {"silent", server.BaseUrl() + "User/login", LoopbackGameServer::Mode::Silence, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetMode(c.mode);
        auto transfer = HttpClient::PostForm(c.url, {{"params", "e30="}}, c.timeout);
        EXPECT_FALSE(transfer->done);
        ASSERT_TRUE(StepUntilDone(transfer));
        EXPECT_FALSE(transfer->received);
        EXPECT_FALSE(transfer->error.empty());
    }
}

TEST_F(HttpClientTest, ResetEndsEveryTransferAsFailed) {
    // A silent server keeps the transfer pending, so Reset has something to end.
    server.SetMode(LoopbackGameServer::Mode::Silence);
    auto transfer = HttpClient::PostForm(server.BaseUrl() + "User/login", {{"params", "e30="}}, 5000);
    // The transfer moves only when the frame loop polls it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The request has reached the server, so Reset is tested on a transfer in flight, not on one
    // that never started.
    ASSERT_EQ(server.RequestCount(), 1u);
    HttpClient::Reset();
    // No frame is stepped after Reset, so Reset itself must mark the transfer done.
    EXPECT_TRUE(transfer->done);
    EXPECT_FALSE(transfer->received);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

} // namespace
