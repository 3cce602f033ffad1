/*
 * Posts requests to the configured game server and reports the outcome through a callback. Send
 * checks the address and the connection, POST_HTTP encodes the request and starts PostRoutine, and
 * that coroutine awaits SendRequest and fills an HttpResult. The result goes to HandleReply, where
 * ReadReply decides between a parsed reply and null. One HelperState holds the settings;
 * SetSettings fills it, on first use or by an explicit call, and sets the reachability flags as
 * well. Settings therefore has to run before the allowed flag or the reachability is read.
 */
#include "game/server/NetworkHelper.h"

#include "engine/assets/JsonDepth.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/framework/QVMisc.h"
#include "sdk/HttpClient.h"
#include "sdk/NetworkReachability.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace {

// The defaults mean "nothing read yet": allowed stays false until SetSettings has judged an
// address.
struct HelperState {
    bool loaded = false;
    bool allowed = false;
    GameServerSettings settings;
};

// A function-local static is built on the first call, so the state does not depend on the order in
// which source files are initialised.
HelperState& S() {
    static HelperState state;
    return state;
}

const bool resetRegistered = engine::Runtime::RegisterReset("NetworkHelper", [] { NetworkHelper::Reset(); });

constexpr size_t kMaxLoggedMessage = 200;

// The server's short message, cut and stripped of control characters so a hostile reply cannot forge log lines.
std::string CleanMessage(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The check runs before a character is added: 200 characters pass unchanged, while 201
        // give the first 200 plus "...", 203 in all.
        if (out.size() >= kMaxLoggedMessage) {
            out += "...";
            break;
        }
        // Without the cast, a platform with signed char would see the bytes of non-ASCII UTF-8
        // text as negative, hence below 0x20, and blank them.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return out;
}

std::string ResultDetail(const nlohmann::json& root) {
    // Each test guards the next. Indexing a const JSON object with a key it lacks is undefined, so
    // contains has to come before the brackets.
    if (!root.is_object() || !root.contains("result") || !root["result"].is_object() ||
        !root["result"].contains("status")) {
        return "no result status";
    }
    const nlohmann::json& result = root["result"];
    const nlohmann::json& status = result["status"];
    // A number or a text as it is (cut short); a list or an object by its kind, however large or deep.
    std::string detail = "status ";
    detail += status.is_primitive() ? CleanMessage(status.dump()) : std::string("of kind ") + status.type_name();
    // A status of 3 with the message "busy" gives "status 3: busy"; a message that is not text is
    // left out.
    if (result.contains("message") && result["message"].is_string()) {
        detail += ": " + CleanMessage(result["message"].get<std::string>());
    }
    return detail;
}

void LogFail(const std::string& path, long status, const std::string& detail) {
    // Status 0 means no HTTP response, so the line omits the code. An HTTP 500 for the path
    // "login" logs "Send Fail. Msg: login HTTP 500 error status".
    if (status != 0) {
        engine::Log::Warning("Send Fail. Msg: {} HTTP {} {}", path, status, detail);
    } else {
        engine::Log::Warning("Send Fail. Msg: {} {}", path, detail);
    }
}

// Each callback of a request runs once; what it throws is logged and goes no further, so nothing calls it again.
template <class Callback, class Argument>
void CallOnce(const char* what, const Callback& callback, const Argument& argument) {
    // An empty std::function would throw when called, so a caller may pass no callback at all.
    if (!callback) {
        return;
    }
    try {
        callback(argument);
    } catch (const std::exception& e) {
        engine::Log::Error("NetworkHelper: {} threw: {}", what, e.what());
    } catch (...) {
        engine::Log::Error("NetworkHelper: {} threw an exception of unknown type", what);
    }
}

void Answer(const NetworkHelper::ReplyCallback& callback, const nlohmann::json* reply) {
    CallOnce("a reply callback", callback, reply);
}

void HandleReply(const std::string& path, const NetworkHelper::HttpResult& result,
                 const NetworkHelper::ReplyCallback& callback) {
    // The parsed reply lives in this frame and the callback gets a pointer to it; a callback that
    // wants to keep anything must copy it.
    nlohmann::json root;
    if (!NetworkHelper::ReadReply(path, result, root)) {
        Answer(callback, nullptr);
        return;
    }
    engine::Log::Info("Send Success.");
    Answer(callback, &root);
}

// A request that cannot leave still answers, and like every answer not inside the call that sent it.
engine::Task<> FailNextFrame(std::string path, std::string why, NetworkHelper::ReplyCallback callback) {
    // The parameters are taken by value because the coroutine outlives the call that started it;
    // references to the caller's strings could dangle after the wait.
    try {
        co_await engine::Tasks::NextFrame();
    } catch (const engine::OperationCanceled&) {
        // The frame loop is shutting down; the answer is the same.
    }
    LogFail(path, 0, why);
    Answer(callback, nullptr);
}

// A free coroutine on purpose: it belongs to no component, so nothing's death can end it before it answers.
engine::Task<> PostRoutine(std::string url, std::vector<sdk::HttpFormField> fields, std::string encodeError,
                           NetworkHelper::TextCallback callback) {
    NetworkHelper::HttpResult result;
    try {
        if (!encodeError.empty()) {
            // An encoding failure is known before anything is sent, so this wait keeps the
            // callback out of the POST_HTTP call.
            co_await engine::Tasks::NextFrame();
            result.error = encodeError;
        } else {
            engine::Task<std::shared_ptr<const sdk::HttpTransfer>> sending =
                NetworkHelper::SendRequest(std::move(url), std::move(fields));
            std::shared_ptr<const sdk::HttpTransfer> transfer = co_await sending;
            if (!transfer) {
                result.error = "the request could not be sent";
            } else if (!transfer->received) {
                // The status stays 0 here, which makes LogFail print the transport error without
                // an HTTP code.
                result.error = transfer->error;
            } else {
                result.status = transfer->statusCode;
                // An error page is no reply, whatever its body says.
                if (transfer->statusCode >= 200 && transfer->statusCode < 300) {
                    result.text = transfer->body;
                } else {
                    result.error = "error status";
                }
            }
        }
    } catch (const engine::OperationCanceled&) {
        result = {};
        result.error = "cancelled before the reply";
    } catch (const std::exception& e) {
        engine::Log::Error("NetworkHelper: sending failed: {}", e.what());
        // Starts again from an empty result, so no status or body set before the exception travels
        // with the error.
        result = {};
        result.error = "sending failed";
    }
    // Stands outside the try block, so replies and the failures caught above share this one call,
    // and an error in the callback is not taken for a failed request.
    CallOnce("a reply handler", callback, result);
}

} // namespace

bool NetworkHelper::IsConnectedNetwork() {
    // Called for its effect: the first call loads the settings, and SetSettings applies the
    // offline switch that the next line depends on.
    Settings();
    return sdk::NetworkReachability::IsReachable();
}

void NetworkHelper::Send(const std::string& path, const nlohmann::ordered_json& request, ReplyCallback callback) {
    const GameServerSettings& settings = Settings();
    // Read only after Settings() above, since before the settings are loaded the flag is false and
    // a good address would be refused.
    if (!S().allowed) {
        FailNextFrame(path, "the game server address is refused", std::move(callback)).Forget();
        return;
    }
    if (!IsConnectedNetwork()) {
        FailNextFrame(path, "offline", std::move(callback)).Forget();
        return;
    }
    // The lambda owns copies of the path and the callback, because the reply comes after Send has
    // returned.
    POST_HTTP(
        settings.baseUrl + path, request,
        [path, callback = std::move(callback)](const HttpResult& result) { HandleReply(path, result, callback); },
        "params");
}

void NetworkHelper::POST_HTTP(const std::string& url, const nlohmann::ordered_json& request, TextCallback callback,
                              const std::string& fieldName) {
    std::vector<sdk::HttpFormField> fields;
    std::string encodeError;
    try {
        // The request is turned into text here, before the coroutine starts, so the caller's
        // object need not outlive this call.
        fields.push_back({fieldName, QVMisc::EncodeBase64(request.dump())});
    } catch (const nlohmann::json::exception& e) {
        // Text that is not UTF-8 cannot be printed as JSON; the message names the fault, not the text.
        engine::Log::Error("NetworkHelper: the request cannot be written as JSON: {}", e.what());
        encodeError = "the request cannot be written as JSON";
    }
    PostRoutine(url, std::move(fields), std::move(encodeError), std::move(callback)).Forget();
}

engine::Task<std::shared_ptr<const sdk::HttpTransfer>> NetworkHelper::SendRequest(std::string url,
                                                                                std::vector<sdk::HttpFormField> fields) {
    std::shared_ptr<const sdk::HttpTransfer> transfer;
    try {
        // The time-out passed here is above 0, because SetSettings replaces any other value.
        transfer = sdk::HttpClient::PostForm(url, fields, Settings().timeoutMilliseconds);
    } catch (const std::exception& e) {
        engine::Log::Error("NetworkHelper: the request could not be sent: {}", e.what());
    }
    if (!transfer) {
        co_return nullptr;
    }
    // The condition captures its own shared pointer, so the transfer stays alive for as long as
    // the condition is polled.
    engine::WaitAwaiter finished = engine::Tasks::WaitUntil([transfer] { return transfer->done; });
    co_await finished;
    co_return transfer;
}

const GameServerSettings& NetworkHelper::Settings() {
    // Settings given through SetSettings before the first use set the flag too, and the file is
    // then not read until Reset clears it.
    if (!S().loaded) {
        SetSettings(GameServerSettings::Load());
    }
    return S().settings;
}

void NetworkHelper::SetSettings(GameServerSettings settings) {
    // Send joins base and path without a separator: a base ending in "/api" becomes "/api/", so
    // the path "login" ends up as "/api/login".
    if (!settings.baseUrl.empty() && settings.baseUrl.back() != '/') {
        settings.baseUrl += '/';
    }
    if (settings.timeoutMilliseconds <= 0) {
        engine::Log::Warning("NetworkHelper: a time-out of {} ms is no time-out; {} ms it is",
                             settings.timeoutMilliseconds, GameServerSettings{}.timeoutMilliseconds);
        settings.timeoutMilliseconds = GameServerSettings{}.timeoutMilliseconds;
    }
    auto& state = S();
    state.allowed = IsAllowedBaseUrl(settings.baseUrl);
    if (!state.allowed) {
        engine::Log::Error("NetworkHelper: the game server address '{}' is neither https nor http on this machine; "
                           "every request will fail",
                           settings.baseUrl);
    }
    std::optional<sdk::HttpClient::UrlParts> parts = sdk::HttpClient::ParseUrl(settings.baseUrl);
    sdk::NetworkReachability::SetForcedOffline(settings.forceOffline);
    // An address that cannot be parsed counts as not local; parts is tested first because it may
    // be empty.
    sdk::NetworkReachability::SetServerIsLocal(parts && sdk::HttpClient::IsLoopbackHost(parts->host));
    // Moved last, since the lines above still read the address and the offline switch from
    // settings.
    state.settings = std::move(settings);
    // Set for a refused address as well, so the file is not read and the error not logged again on
    // each request.
    state.loaded = true;
}

bool NetworkHelper::IsAllowedBaseUrl(const std::string& url) {
    std::optional<sdk::HttpClient::UrlParts> parts = sdk::HttpClient::ParseUrl(url);
    if (!parts || parts->host.empty()) {
        return false;
    }
    return parts->scheme == "https" || (parts->scheme == "http" && sdk::HttpClient::IsLoopbackHost(parts->host));
}

bool NetworkHelper::IsSuccess(const nlohmann::json& root) {
    if (!root.is_object()) {
        return false;
    }
    auto result = root.find("result");
    if (result == root.end() || !result->is_object()) {
        return false;
    }
    auto status = result->find("status");
    // The type test comes first: 0 and 0.0 pass, the text "0" and false do not.
    return status != result->end() && status->is_number() && *status == 0;
}

// The checks run from the outside in: a body, valid JSON, bounded depth, then the status. Each
// failure found after parsing sets root to null, so a caller is not left with a rejected reply.
bool NetworkHelper::ReadReply(const std::string& path, const HttpResult& result, nlohmann::json& root) {
    if (!result.text) {
        LogFail(path, result.status, result.error.empty() ? "no reply" : result.error);
        return false;
    }
    // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
    root = nlohmann::json::parse(*result.text, nullptr, false);
    if (root.is_discarded()) {
        root = nullptr;
        LogFail(path, result.status, "the reply is not JSON");
        return false;
    }
    // Parsing does not recurse, but printing, copying and reading a value into fields do, once per level: a reply
    // nested deep enough would overflow the stack of whoever touches it. The protocol's replies nest three deep.
    if (engine::JsonNestingDepth(root, kMaxReplyNesting) > kMaxReplyNesting) {
        root = nullptr;
        LogFail(path, result.status, "the reply nests deeper than " + std::to_string(kMaxReplyNesting) + " levels");
        return false;
    }
    if (!IsSuccess(root)) {
        LogFail(path, result.status, ResultDetail(root));
        // Cleared after the log line, because ResultDetail still reads the status and message from
        // root.
        root = nullptr;
        return false;
    }
    return true;
}

void NetworkHelper::Reset() {
    // Clears loaded along with the rest, so the next Settings() call reads the file again.
    S() = HelperState{};
    (void)resetRegistered;
}
