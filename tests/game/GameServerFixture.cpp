/*
 * Runs game tests against an HTTP server inside the test process, with NetworkHelper's settings
 * pointed at it. Replies arrive in real time, so the waiting helpers alternate engine steps with
 * short sleeps.
 */
#include "game/GameServerFixture.h"

#include "game/server/NetworkHelper.h"
#include "sdk/HttpClient.h"
#include "sdk/NetworkReachability.h"

#include <thread>

namespace testing_support {

void GameServerFixture::SetUp() {
    GameFixture::SetUp();
    server = std::make_unique<LoopbackGameServer>();
    UseServer();
}

void GameServerFixture::TearDown() {
    // The client lets go of its connections first, so the server's threads are not left waiting on them.
    sdk::HttpClient::Reset();
    server->Stop();
    GameFixture::TearDown();
}

void GameServerFixture::UseServer(int timeoutMilliseconds) {
    GameServerSettings settings;
    settings.baseUrl = server->BaseUrl();
    settings.timeoutMilliseconds = timeoutMilliseconds;
    NetworkHelper::SetSettings(settings);
}

void GameServerFixture::SetMachineOnline(bool online) {
    sdk::NetworkReachability::SetInterfaceSource([online] {
        // The loopback interface is listed in both cases, so being offline means having nothing
        // but loopback.
        std::vector<sdk::NetworkInterfaceInfo> list{{"lo", true, true, true, true}};
        if (online) {
            list.push_back({"eth0", true, true, false, true});
        }
        return list;
    });
}

std::function<void(const nlohmann::json*)> GameServerFixture::Record(Answers& answers) {
    // Holds answers by reference, so it must outlive the callback. A null reply is stored as an
    // empty optional and still counts as a call.
    return [&answers](const nlohmann::json* reply) {
        answers.calls.push_back(reply != nullptr ? std::optional<nlohmann::json>(*reply) : std::nullopt);
    };
}

// The limit is wall-clock time, and done is tested before the first step.
bool GameServerFixture::StepUntilReal(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool GameServerFixture::AwaitAnswer(const Answers& answers) {
    bool answered = StepUntilReal([&] { return answers.Count() > 0; });
    // The extra steps give a wrongly repeated callback time to show up in answers.
    Step(5);
    return answered;
}

} // namespace testing_support
