#pragma once

#include "engine/core/Event.h"

#include <string>

namespace sdk {

struct PushMessage {
    std::string from;
    std::string body;
};

// Stand-in for the push-messaging client. Nothing arrives on its own; tests and tools deliver tokens and
// messages through the Deliver calls.
class PushMessaging {
public:
    static engine::Event<const std::string&>& TokenReceived();
    static engine::Event<const PushMessage&>& MessageReceived();
    static void DeliverToken(const std::string& token);
    static void DeliverMessage(const PushMessage& message);
    static void Reset();
};

} // namespace sdk
