#include "sdk/PushMessaging.h"

#include "engine/core/Runtime.h"

namespace sdk {
namespace {
// A handler of one run must not hear the next: what it captured is gone.
const bool registered = engine::Runtime::RegisterReset(
    "PushMessaging", [] { PushMessaging::Reset(); }, engine::Runtime::Phase::Sdk);
} // namespace

engine::Event<const std::string&>& PushMessaging::TokenReceived() {
    static engine::Event<const std::string&> event;
    return event;
}

engine::Event<const PushMessage&>& PushMessaging::MessageReceived() {
    static engine::Event<const PushMessage&> event;
    return event;
}

void PushMessaging::DeliverToken(const std::string& token) { TokenReceived().Invoke(token); }

void PushMessaging::DeliverMessage(const PushMessage& message) { MessageReceived().Invoke(message); }

void PushMessaging::Reset() {
    TokenReceived().Clear();
    MessageReceived().Clear();
}

} // namespace sdk
