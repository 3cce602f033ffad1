#include "sdk/PushMessaging.h"

namespace sdk {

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
