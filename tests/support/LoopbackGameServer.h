#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A game server on 127.0.0.1 (an ephemeral port, its own threads) that speaks the game's protocol for all eight
// paths: a form POST of one field "params" holding the Base64 of a JSON object of strings; a reply with
// "result"."status" 0 on success. It keeps accounts in memory, records every request as it arrived and as it
// decoded, and can be told to misbehave the ways a real server or network does.
class LoopbackGameServer {
public:
    enum class Mode {
        Protocol,        // answers as the game server does
        StatusOne,       // {"result":{"status":1,"message":"rejected"}} for everything
        NotJson,         // HTTP 200 with an HTML page
        Http500,         // HTTP 500 whose body claims success, so a client that ignores the status is caught
        CloseConnection, // headers, then the connection closes before the promised body
        Silence,         // reads the request and never answers until the server stops
        Canned,          // HTTP 200 with the text given to SetCannedReply, for replies the protocol never sends
        Slow,            // answers as the game server does, after the delay given to SetDelay
        Trickle,         // HTTP 200 whose body comes one byte per SetDelay's delay and never ends
        Truncated,       // HTTP 200 with a whole body that is a success reply cut off in the middle
        Oversized,       // HTTP 200 with a success reply padded past what the client takes (16 MiB)
    };

    // Reply status codes of the protocol beyond 0.
    static constexpr int kStatusRejected = 1;
    static constexpr int kStatusUnknownAccount = 2;
    static constexpr int kStatusBadRequest = 3;
    static constexpr int kStatusBadInvite = 4;

    struct Request {
        std::string path; // "User/login"
        std::string contentType;
        std::string rawBody;                // as it travelled
        std::vector<std::string> formNames; // the form's field names, in order
        std::string params;                 // the decoded "params" value: Base64 text
        std::string json;                   // the Base64-decoded request text; empty when it does not decode
        nlohmann::ordered_json fields;      // the request object; null when the text is not a JSON object
        std::vector<std::string> FieldNames() const;
    };

    struct Account {
        std::string authKey;
        std::string token;
        std::string saveData;
        std::string updatedAt;
        std::string lastCompletedStage;
        double invitedFriendsCount = 0;
    };

    // Binds and starts listening; throws std::runtime_error when no port can be had.
    LoopbackGameServer();
    ~LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    // Releases silent requests, stops listening and joins the threads. Idempotent.
    void Stop();

    int Port() const;
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;

    void SetMode(Mode mode);
    // Switches to Mode::Canned with this body.
    void SetCannedReply(const std::string& body);
    // The wait of Mode::Slow before it answers, and between the bytes of Mode::Trickle. Stop ends it early.
    void SetDelay(std::chrono::milliseconds delay);
    // The key a login hands out; by default "key-" followed by the token.
    void SetIssuedAuthKey(const std::string& authKey);
    // The time text saveData stamps and checkSave reports.
    void SetClockText(const std::string& text);
    void PutAccount(const Account& account);
    std::optional<Account> FindAccount(const std::string& authKey) const;

    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace testing_support
