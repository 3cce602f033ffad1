#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

struct HttpFormField {
    std::string name;
    std::string value;
};

// One transfer as the game sees it. Written only on the main thread, by HttpClient::Poll.
struct HttpTransfer {
    bool done = false;
    // A whole response arrived (of any HTTP status); false on a transport failure or time-out.
    bool received = false;
    long statusCode = 0;
    std::string body;
    // Why the transfer failed, for the log; empty when a response arrived.
    std::string error;
};

// The platform's HTTP client: form posts over libcurl's multi interface. Starting a transfer and polling it never
// block the main thread; the frame loop polls once a frame (an input-phase hook the client installs on first use),
// so a finished transfer is seen by that frame's tasks. Every transfer ends, at the latest after its time-out,
// and never within the call that started it.
class HttpClient {
public:
    // Bodies beyond this are cut off as failures: no reply of the game's needs that much memory.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

    // A form-urlencoded POST of the fields, in order. Only http and https are spoken, redirects are not followed,
    // and a loopback host never goes through a proxy.
    static std::shared_ptr<const HttpTransfer>
    PostForm(const std::string& url, const std::vector<HttpFormField>& fields, int timeoutMilliseconds);
    // The form body PostForm sends: each name and value percent-encoded, joined with '=' and '&'.
    static std::string EncodeForm(const std::vector<HttpFormField>& fields);

    struct UrlParts {
        std::string scheme; // lower case
        std::string host;   // as written, without the brackets of an IPv6 literal
    };
    // None for text that is not an absolute URL.
    static std::optional<UrlParts> ParseUrl(const std::string& url);
    // "localhost", 127.0.0.0/8 and ::1: hosts that are this machine.
    static bool IsLoopbackHost(const std::string& host);

    // Advances every transfer and marks the finished ones done.
    static void Poll();
    static std::size_t ActiveCount();
    // Ends every transfer as failed (shutdown, tests).
    static void Reset();
};

} // namespace sdk
