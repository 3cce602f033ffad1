/*
 * Runs an httplib server on a thread of its own and answers each POST from in-memory accounts, or
 * with a reply that is broken on purpose. Handle decodes a request without the lock, records it
 * under the lock, then lets the current mode shape the reply; Answer does the protocol work for
 * the modes that follow it. One mutex guards the accounts, the recorded requests and the settings,
 * so a test may change them while the server runs. The condition variable carries just the stop
 * signal: Stop sets the flag, wakes the waiting handlers, and only then stops and joins the
 * listener.
 */
#include "support/LoopbackGameServer.h"

#include "engine/text/TextEncoding.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <httplib.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

using Json = nlohmann::ordered_json;

// The route handler and the listening thread hold a raw pointer to this object, so it must outlive
// the thread; the destructor's Stop joins it first.
struct LoopbackGameServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards the members below it. The port needs no lock, as it is set before the listening
    // thread starts and then stays the same.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // The wake condition of the waiting handlers; stopped is what makes a second Stop return
    // early.
    bool stopping = false;
    bool stopped = false;
    Mode mode = Mode::Protocol;
    // Empty means that each login derives its key from the token.
    std::string issuedAuthKey;
    std::string clockText = "2026-06-15 10:00:00";
    std::string cannedReply;
    std::chrono::milliseconds delay{0};
    std::map<std::string, Account> accounts;
    std::vector<Request> requests;

    void Handle(const httplib::Request& req, httplib::Response& res);
    // The caller must hold the mutex, since this reads and changes the accounts.
    Json Answer(const Request& request);
};

namespace {

// Reply data goes beside "result", not inside it, and an empty message leaves its key out:
// Status(2, "unknown account") gives {"result":{"status":2,"message":"unknown account"}}.
Json Status(int status, const std::string& message = {}) {
    Json reply = Json::object();
    reply["result"] = Json::object();
    reply["result"]["status"] = status;
    if (!message.empty()) {
        reply["result"]["message"] = message;
    }
    return reply;
}

// Names come back as they travelled, not percent-decoded: "params=QUJD&x=1" gives "params" and
// "x". An empty body gives no names.
std::vector<std::string> FormNames(const std::string& body) {
    std::vector<std::string> names;
    size_t start = 0;
    // After a trailing '&' start equals the size, which substr still accepts, so "a=1&" gives "a"
    // and then an empty name.
    while (start <= body.size() && !body.empty()) {
        size_t end = body.find('&', start);
        std::string pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        names.push_back(pair.substr(0, pair.find('=')));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return names;
}

// Every field the protocol names must be a string; missing or of another kind is a bad request.
bool Strings(const Json& fields, std::initializer_list<const char*> names) {
    if (!fields.is_object()) {
        return false;
    }
    for (const char* name : names) {
        auto it = fields.find(name);
        if (it == fields.end() || !it->is_string()) {
            return false;
        }
    }
    return true;
}

} // namespace

// The names keep the order the client sent, because ordered_json preserves insertion order.
std::vector<std::string> LoopbackGameServer::Request::FieldNames() const {
    std::vector<std::string> names;
    if (fields.is_object()) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            names.push_back(it.key());
        }
    }
    return names;
}

// Checks run from path to fields to account: an unknown path is a bad request whatever its key,
// and a known path with a key nobody has is an unknown account. Login stands apart because it
// needs no key and can create the account.
Json LoopbackGameServer::Impl::Answer(const Request& request) {
    const Json& f = request.fields;
    const std::string& path = request.path;
    if (path == "User/login") {
        // Strings must come first: operator[] on a const object requires the key to exist.
        if (!Strings(f, {"token", "tokenType"}) || f["token"].get<std::string>().empty()) {
            return Status(kStatusBadRequest, "bad request");
        }
        const std::string token = f["token"].get<std::string>();
        const std::string key = issuedAuthKey.empty() ? "key-" + token : issuedAuthKey;
        // Creates the account at the first login and finds it again later, save data kept. With a
        // fixed issued key, every login lands in the same account and replaces its token.
        Account& account = accounts[key];
        account.authKey = key;
        account.token = token;
        Json reply = Status(0);
        reply["authKey"] = key;
        return reply;
    }
    // The branches below end without a test for the last name, so a path added here without its
    // own branch would be handled as setLastCompletedStage.
    static const std::vector<std::string> known = {"User/checkSave",
                                                   "User/saveData",
                                                   "User/loadData",
                                                   "User/deleteAccount",
                                                   "User/receiveInvite",
                                                   "User/getInvitedFriendsCount",
                                                   "User/setLastCompletedStage"};
    if (std::find(known.begin(), known.end(), path) == known.end()) {
        return Status(kStatusBadRequest, "unknown path");
    }
    if (!Strings(f, {"authKey"})) {
        return Status(kStatusBadRequest, "bad request");
    }
    auto account = accounts.find(f["authKey"].get<std::string>());
    if (account == accounts.end()) {
        return Status(kStatusUnknownAccount, "unknown account");
    }
    Account& a = account->second;
    if (path == "User/checkSave") {
        Json reply = Status(0);
        reply["updatedAt"] = a.updatedAt;
        return reply;
    }
    if (path == "User/saveData") {
        if (!Strings(f, {"saveData"})) {
            return Status(kStatusBadRequest, "bad request");
        }
        a.saveData = f["saveData"].get<std::string>();
        a.updatedAt = clockText;
        return Status(0);
    }
    if (path == "User/loadData") {
        Json reply = Status(0);
        reply["saveData"] = a.saveData;
        return reply;
    }
    if (path == "User/deleteAccount") {
        // Ends the life of a, so nothing may touch it afterwards. A later login that gets the same
        // key starts with an empty account.
        accounts.erase(account);
        return Status(0);
    }
    if (path == "User/receiveInvite") {
        if (!Strings(f, {"senderKey", "receiverKey"})) {
            return Status(kStatusBadRequest, "bad request");
        }
        const std::string sender = f["senderKey"].get<std::string>();
        auto inviter = accounts.find(sender);
        // The caller must be the receiver, and the sender another existing account: key-b sending
        // senderKey key-a and receiverKey key-b adds one to key-a. The pair is not remembered, so
        // a repeat counts again.
        if (f["receiverKey"].get<std::string>() != a.authKey || inviter == accounts.end() || sender == a.authKey) {
            return Status(kStatusBadInvite, "bad invite");
        }
        inviter->second.invitedFriendsCount += 1;
        return Status(0);
    }
    if (path == "User/getInvitedFriendsCount") {
        Json reply = Status(0);
        reply["count"] = a.invitedFriendsCount;
        return reply;
    }
    // User/setLastCompletedStage
    if (!Strings(f, {"lastCompletedStage"})) {
        return Status(kStatusBadRequest, "bad request");
    }
    a.lastCompletedStage = f["lastCompletedStage"].get<std::string>();
    return Status(0);
}

void LoopbackGameServer::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
    Request request;
    // "/User/login" becomes "User/login"; a bare "/" stays as it is.
    request.path = req.path.size() > 1 ? req.path.substr(1) : req.path;
    request.contentType = req.get_header_value("Content-Type");
    request.rawBody = req.body;
    request.formNames = FormNames(req.body);
    // httplib decodes the form as a browser would, '+' to a space included: a client that sends Base64 unescaped
    // is caught here.
    request.params = req.get_param_value("params");
    if (std::optional<std::string> text = engine::TextEncoding::Base64Decode(request.params)) {
        request.json = *text;
        // With exceptions turned off, bad text gives a discarded value instead of a throw; fields
        // then stays null and the protocol modes answer bad request.
        Json parsed = Json::parse(*text, nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            request.fields = std::move(parsed);
        }
    }

    std::unique_lock lock(mutex);
    // Recorded before the mode is applied, so a request that never gets a proper reply still shows
    // up in Requests.
    requests.push_back(request);
    switch (mode) {
        case Mode::Protocol: {
            Json reply = request.fields.is_object() ? Answer(request) : Status(kStatusBadRequest, "bad request");
            res.set_content(reply.dump(), "application/json");
            return;
        }
        case Mode::StatusOne:
            res.set_content(Status(kStatusRejected, "rejected").dump(), "application/json");
            return;
        case Mode::NotJson:
            res.set_content("<html><body>maintenance</body></html>", "text/html");
            return;
        case Mode::Http500:
            res.status = 500;
            res.set_content(R"({"result":{"status":0},"authKey":"from-an-error-page","count":7})", "application/json");
            return;
        case Mode::CloseConnection:
            // Promises 64 bytes and delivers none: the connection closes mid-reply.
            res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        case Mode::Silence:
            // Waiting releases the mutex, so other requests, the setters and Stop can go on
            // meanwhile.
            changed.wait(lock, [this] { return stopping; });
            res.status = 503;
            return;
        case Mode::Canned:
            res.set_content(cannedReply, "application/json");
            return;
        case Mode::Slow: {
            // The accounts may change during the wait, and the answer reflects them as they are
            // after it. A stop cuts the wait short but the reply is still made.
            changed.wait_for(lock, delay, [this] { return stopping; });
            Json reply = request.fields.is_object() ? Answer(request) : Status(kStatusBadRequest, "bad request");
            res.set_content(reply.dump(), "application/json");
            return;
        }
        case Mode::Trickle: {
            // The provider runs on this thread after the handler returns, without the lock.
            const std::chrono::milliseconds gap = std::max(delay, std::chrono::milliseconds(1));
            // httplib calls this again and again, one byte a call, until it returns false on stop.
            // The gap is a copy, so a later SetDelay affects new replies only.
            res.set_chunked_content_provider("application/json", [this, gap](size_t, httplib::DataSink& sink) {
                std::unique_lock wait(mutex);
                if (changed.wait_for(wait, gap, [this] { return stopping; })) {
                    return false;
                }
                // Unlocked before writing, so a client that reads slowly cannot hold up other
                // requests.
                wait.unlock();
                return sink.write("{", 1);
            });
            return;
        }
        case Mode::Truncated: {
            const std::string whole = R"({"result":{"status":0},"authKey":"cut-short","saveData":"AAAA"})";
            // Sends 31 of the 63 bytes, ending inside the "authKey" name. The content length fits
            // the cut text, so HTTP sees a complete reply and only the JSON is broken.
            res.set_content(whole.substr(0, whole.size() / 2), "application/json");
            return;
        }
        case Mode::Oversized: {
            // A well-formed success, so only the size can make the client refuse it.
            std::string body = R"({"result":{"status":0},"authKey":"too-big","pad":")";
            // The padding alone is 16,777,216 bytes, so the JSON around it takes the body past 16
            // MiB.
            body.append(16 * 1024 * 1024, 'x');
            body += "\"}";
            res.set_content(body, "application/json");
            return;
        }
    }
}

LoopbackGameServer::LoopbackGameServer() : impl(std::make_unique<Impl>()) {
    // A peer that closed its end must not kill the test process when a late answer is written.
    std::signal(SIGPIPE, SIG_IGN);
    Impl* self = impl.get();
    impl->server.set_keep_alive_timeout(1);
    impl->server.Post(R"(/.*)",
                      [self](const httplib::Request& req, httplib::Response& res) { self->Handle(req, res); });
    // Binding before the thread starts makes the port known, and BaseUrl usable, as soon as the
    // constructor returns.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    // Throws while there is no thread yet: the destructor does not run for a half-built object, so
    // nobody would join one.
    if (impl->port <= 0) {
        throw std::runtime_error("LoopbackGameServer: no port on 127.0.0.1");
    }
    impl->thread = std::thread([self] { self->server.listen_after_bind(); });
    // Wait until the listening loop runs, so Stop can never race its start.
    while (!impl->server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackGameServer::~LoopbackGameServer() {
    Stop();
}

// The flag is set under the mutex so that a handler cannot check it and then miss the wake-up. The
// join comes after the lock is released, because handlers need the mutex to finish and the
// listener waits for them.
void LoopbackGameServer::Stop() {
    {
        std::lock_guard lock(impl->mutex);
        if (impl->stopped) {
            return;
        }
        impl->stopped = true;
        impl->stopping = true;
    }
    impl->changed.notify_all();
    impl->server.stop();
    if (impl->thread.joinable()) {
        impl->thread.join();
    }
}

int LoopbackGameServer::Port() const {
    return impl->port;
}

std::string LoopbackGameServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl->port) + "/";
}

// Applies to requests that have yet to reach the switch; one already held by Mode::Silence stays
// held.
void LoopbackGameServer::SetMode(Mode mode) {
    std::lock_guard lock(impl->mutex);
    impl->mode = mode;
}

void LoopbackGameServer::SetCannedReply(const std::string& body) {
    // One lock covers both changes, so no request sees the new mode with the old body.
    std::lock_guard lock(impl->mutex);
    impl->mode = Mode::Canned;
    impl->cannedReply = body;
}

void LoopbackGameServer::SetDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(impl->mutex);
    impl->delay = delay;
}

void LoopbackGameServer::SetIssuedAuthKey(const std::string& authKey) {
    std::lock_guard lock(impl->mutex);
    impl->issuedAuthKey = authKey;
}

void LoopbackGameServer::SetClockText(const std::string& text) {
    std::lock_guard lock(impl->mutex);
    impl->clockText = text;
}

// Replaces the whole account if the key is already there.
void LoopbackGameServer::PutAccount(const Account& account) {
    std::lock_guard lock(impl->mutex);
    impl->accounts[account.authKey] = account;
}

// Returns a copy, which a test can read without the lock while the server goes on.
std::optional<LoopbackGameServer::Account> LoopbackGameServer::FindAccount(const std::string& authKey) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->accounts.find(authKey);
    if (it == impl->accounts.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<LoopbackGameServer::Request> LoopbackGameServer::Requests() const {
    std::lock_guard lock(impl->mutex);
    return impl->requests;
}

std::size_t LoopbackGameServer::RequestCount() const {
    std::lock_guard lock(impl->mutex);
    return impl->requests.size();
}

} // namespace testing_support
