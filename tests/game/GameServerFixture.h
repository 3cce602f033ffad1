#pragma once

#include "game/GameFixture.h"
#include "support/LoopbackGameServer.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace testing_support {

// The game fixture with a loopback game server the game-server client is pointed at, and a way to run frames in
// real time while the network works.
class GameServerFixture : public GameFixture {
protected:
    // What one request's callbacks delivered: every call, in order (null replies as none).
    struct Answers {
        std::vector<std::optional<nlohmann::json>> calls;
        std::size_t Count() const { return calls.size(); }
        bool GotNull() const { return calls.size() == 1 && !calls.front(); }
        const nlohmann::json& Reply() const { return *calls.at(0); }
    };

    void SetUp() override;
    void TearDown() override;

    // Points the client at the server with this time-out.
    void UseServer(int timeoutMilliseconds = 5000);
    // Makes the reachability flag see an up, routable interface (or none), whatever this machine has.
    static void SetMachineOnline(bool online);
    // A record that lives as long as the test, so a request still in flight at the end (answered null by the
    // frame loop's shutdown) never writes into a test's finished frame.
    Answers& NewAnswers() { return answerRecords.emplace_back(); }
    std::function<void(const nlohmann::json*)> Record(Answers& answers);

    // Steps frames, with a short real pause between them, until done() or the limit of real time passes.
    bool StepUntilReal(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
    // Steps until the answers hold at least one call, then a few frames more, so a second call would show.
    bool AwaitAnswer(const Answers& answers);

    std::unique_ptr<LoopbackGameServer> server;

private:
    std::deque<Answers> answerRecords;
};

} // namespace testing_support
