#pragma once

#include "engine/core/Task.h"
#include "foundation/framework/QVSingleton.h"
#include "game/server/GameServerSettings.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sdk {
struct HttpFormField;
struct HttpTransfer;
} // namespace sdk

// The game-server client. A request is a form POST of one field, "params", holding the Base64 of the request
// object as compact JSON, to the configured base URL plus a path; a reply succeeds when its "result"."status" is the
// number 0. Every request ends in exactly one callback on the main thread, never inside the call that sent it: the
// parsed reply on success, null on any failure (offline, refused address, transport error, time-out, an HTTP status
// other than 2xx, a body that is not JSON, any other status). Several requests may be in flight; each answers when
// its reply arrives.
//
// The account key travels in request bodies, so no body, sent or received, is ever logged: a failure logs the path,
// the HTTP status and the server's short message.
class NetworkHelper : public QVSingleton<NetworkHelper> {
public:
    static std::string FullTypeName() { return "NetworkHelper"; }
    std::string_view TypeName() const override { return "NetworkHelper"; }

    // The reply root, or null on failure; valid only during the call.
    using ReplyCallback = std::function<void(const nlohmann::json* reply)>;

    // What POST_HTTP hands on: the body of a whole 2xx response, or none with the reason.
    struct HttpResult {
        std::optional<std::string> text;
        long status = 0; // HTTP status; 0 when no response arrived
        std::string error;
    };
    using TextCallback = std::function<void(const HttpResult& result)>;

    // The platform's reachability flag (no probe is sent); false while the settings force the game offline.
    static bool IsConnectedNetwork();

    void Send(const std::string& path, const nlohmann::ordered_json& request, ReplyCallback callback);
    // The form post itself: one field of the given name holding the Base64 of the request's compact JSON.
    void POST_HTTP(const std::string& url, const nlohmann::ordered_json& request, TextCallback callback,
                   const std::string& fieldName = "params");
    // A form-urlencoded POST of the fields; resolves to the finished transfer once the frame loop sees it end, or
    // to null when it could not be sent.
    static engine::Task<std::shared_ptr<const sdk::HttpTransfer>> SendRequest(std::string url,
                                                                              std::vector<sdk::HttpFormField> fields);
    // Kept for the framework's surface; the client logs nothing more on request.
    void SetDebugLog(std::function<std::string()> supplier) { (void)supplier; }

    // The settings in force: those set last, else content's Settings/GameServer read on first use.
    static const GameServerSettings& Settings();
    // Takes the settings and applies the offline switch and the server's host to the reachability flag. A base URL
    // that is neither https nor http on this machine is refused (logged): every request then fails.
    static void SetSettings(GameServerSettings settings);
    // https, or http to a loopback host.
    static bool IsAllowedBaseUrl(const std::string& url);
    // The reply has "result" with "status" the number 0.
    static bool IsSuccess(const nlohmann::json& root);
    // Replies nested deeper than this are refused.
    static constexpr std::size_t kMaxReplyNesting = 64;
    // What a finished request hands its callback: true with `root` set to the parsed reply when the transfer
    // delivered a 2xx body that is JSON, nested no deeper than kMaxReplyNesting, and IsSuccess; false, after
    // logging why (never the body), otherwise. No network and no frame loop: every reply, however hostile, goes
    // through this one function.
    static bool ReadReply(const std::string& path, const HttpResult& result, nlohmann::json& root);

    static void Reset();
};
