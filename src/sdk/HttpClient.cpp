/*
 * Sends form-encoded POST requests through libcurl's multi interface without waiting for the
 * reply. PostForm checks the URL, sets up a transfer and returns a shared result object at once; a
 * hook on the engine's input phase calls Poll, which moves the transfers on and fills that object
 * in. Callers watch its done flag. A request that cannot start ends the same way, at the next
 * poll. The state has no lock, so PostForm, Poll and Reset belong on one thread.
 */
#include "sdk/HttpClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstdint>
#include <curl/curl.h>

namespace sdk {
namespace {

// One running transfer. curl holds raw pointers to this object and to errorText, so it must keep
// its address until Release; the client stores it by unique_ptr, and a growing vector moves only
// the pointer.
struct Active {
    CURL* easy = nullptr;
    // Shared with the caller, so the result outlives this entry.
    std::shared_ptr<HttpTransfer> transfer;
    std::string response;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct ClientState {
    // Created by the first PostForm that needs it; null again after Reset.
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Active>> active;
    // Transfers that could not start; they end at the next poll, never inside PostForm.
    std::vector<std::shared_ptr<HttpTransfer>> failedAtStart;
    uint64_t hook = 0;
};

ClientState& S() {
    static ClientState state;
    return state;
}

const bool resetRegistered = engine::Runtime::RegisterReset(
    "HttpClient", [] { HttpClient::Reset(); }, engine::Runtime::Phase::Sdk);

// The static is initialized once, and a failure is remembered: later calls report it without
// trying again.
bool GlobalInit() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

// curl's write callback, which can run many times for one reply. tooLarge lets Finish tell an
// oversized reply from other write errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so response never grows past the limit; a body of exactly
    // kMaxBodyBytes still fits.
    if (active->response.size() + bytes > HttpClient::kMaxBodyBytes) {
        active->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    active->response.append(data, bytes);
    return bytes;
}

// Can be called repeatedly: a hook that is still registered is kept, and one that is gone is added
// again.
void EnsureHook() {
    auto& state = S();
    if (!engine::Engine::HasHook(state.hook)) {
        state.hook = engine::Engine::AddHook(engine::FrameHook::Input, [] { HttpClient::Poll(); });
    }
}

// The caller gets the transfer with its error set and done still false. The hook is needed even
// with nothing running, since Poll is what sets done.
std::shared_ptr<const HttpTransfer> FailAtStart(std::string why) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->error = std::move(why);
    S().failedAtStart.push_back(transfer);
    EnsureHook();
    return transfer;
}

// Must run before Release, because the status code is read from the easy handle. received means
// that the server answered, whatever the status: a 404 also arrives as CURLE_OK.
void Finish(Active& active, CURLcode result) {
    HttpTransfer& t = *active.transfer;
    t.done = true;
    if (result == CURLE_OK) {
        t.received = true;
        curl_easy_getinfo(active.easy, CURLINFO_RESPONSE_CODE, &t.statusCode);
        t.body = std::move(active.response);
        return;
    }
    if (active.tooLarge) {
        t.error = "reply larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
        return;
    }
    t.error = curl_easy_strerror(result);
    // The buffer starts zeroed, so an empty first character means curl gave no further detail.
    if (active.errorText[0] != '\0') {
        t.error += std::string(" (") + active.errorText + ")";
    }
}

// The easy handle leaves the multi handle before it is cleaned up, the order libcurl requires.
void Release(Active& active) {
    if (S().multi != nullptr) {
        curl_multi_remove_handle(S().multi, active.easy);
    }
    curl_easy_cleanup(active.easy);
    active.easy = nullptr;
}

// RFC 3986 unreserved characters, by value rather than through the locale.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Works byte by byte: a space becomes %20, not a plus sign, and a two-byte UTF-8 character becomes
// two escapes. The bytes are unsigned, so values from 0x80 up still give a valid index into hex.
void AppendEncoded(std::string& out, const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
}

} // namespace

// A field q with the value "a&b" gives "q=a%26b", so a separator inside a value cannot split it.
// No fields give an empty string.
std::string HttpClient::EncodeForm(const std::vector<HttpFormField>& fields) {
    std::string out;
    for (const HttpFormField& field : fields) {
        if (!out.empty()) {
            out += '&';
        }
        AppendEncoded(out, field.name);
        out += '=';
        AppendEncoded(out, field.value);
    }
    return out;
}

std::optional<HttpClient::UrlParts> HttpClient::ParseUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::optional<UrlParts> parts;
    char* scheme = nullptr;
    char* host = nullptr;
    // No default scheme: a bare host name is not a server address the game may talk to.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        UrlParts p;
        p.scheme = scheme;
        std::transform(p.scheme.begin(), p.scheme.end(), p.scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        p.host = host;
        // curl returns an IPv6 host in square brackets, which inet_pton does not accept, so they
        // are taken off here.
        if (p.host.size() >= 2 && p.host.front() == '[' && p.host.back() == ']') {
            p.host = p.host.substr(1, p.host.size() - 2);
        }
        parts = std::move(p);
    }
    // Reached on success and failure alike; curl_free accepts null for a part that was not
    // fetched.
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(handle);
    return parts;
}

// Decides from the text alone, without a name lookup, so another name that resolves to this
// machine does not count as loopback.
bool HttpClient::IsLoopbackHost(const std::string& host) {
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "localhost") {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, lower.c_str(), &v4) == 1) {
        // In host byte order the first octet is on top: 0x7F000001 shifted right by 24 is 127, so
        // the whole 127 block counts.
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, lower.c_str(), &v6) == 1) {
        return IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

// Never returns null, as the early exits go through FailAtStart. The transfer is only queued here;
// Poll does the network work.
std::shared_ptr<const HttpTransfer>
HttpClient::PostForm(const std::string& url, const std::vector<HttpFormField>& fields, int timeoutMilliseconds) {
    (void)resetRegistered;
    std::optional<UrlParts> parts = ParseUrl(url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
        return FailAtStart("not an http or https URL");
    }
    if (!GlobalInit()) {
        return FailAtStart("the HTTP library did not start");
    }
    auto& state = S();
    if (state.multi == nullptr) {
        state.multi = curl_multi_init();
        if (state.multi == nullptr) {
            return FailAtStart("the HTTP library did not start");
        }
    }
    auto active = std::make_unique<Active>();
    active->easy = curl_easy_init();
    if (active->easy == nullptr) {
        return FailAtStart("the HTTP library did not start");
    }
    active->transfer = std::make_shared<HttpTransfer>();
    const std::string body = EncodeForm(fields);
    // curl reads a total timeout of 0 as no limit, so zero and negative values become 1 ms.
    const long timeout = std::max(1, timeoutMilliseconds);
    CURL* easy = active->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as the reply itself, and the form is not sent on to another server.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. The copy
    // is needed because body is gone when this function returns.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorText);
    if (IsLoopbackHost(parts->host)) {
        // A proxy from the environment must never see traffic meant for this machine.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    if (curl_multi_add_handle(state.multi, easy) != CURLM_OK) {
        // Active does not free its handle when destroyed, so it is freed by hand here.
        curl_easy_cleanup(easy);
        return FailAtStart("the HTTP library refused the transfer");
    }
    // Taken before the move below leaves active empty.
    std::shared_ptr<const HttpTransfer> transfer = active->transfer;
    state.active.push_back(std::move(active));
    EnsureHook();
    return transfer;
}

void HttpClient::Poll() {
    auto& state = S();
    for (auto& transfer : state.failedAtStart) {
        transfer->done = true;
    }
    state.failedAtStart.clear();
    if (state.multi == nullptr || state.active.empty()) {
        return;
    }
    int running = 0;
    CURLMcode code = curl_multi_perform(state.multi, &running);
    if (code != CURLM_OK) {
        engine::Log::Warning("HttpClient: {}", curl_multi_strerror(code));
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state.multi, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        auto it = std::find_if(state.active.begin(), state.active.end(),
                               [&](const std::unique_ptr<Active>& a) { return a->easy == message->easy_handle; });
        if (it == state.active.end()) {
            continue;
        }
        // Copied first, because removing the handle in Release invalidates message.
        CURLcode result = message->data.result;
        Finish(**it, result);
        Release(**it);
        state.active.erase(it);
    }
}

// Requests that failed to start count as active until the next poll ends them.
std::size_t HttpClient::ActiveCount() {
    return S().active.size() + S().failedAtStart.size();
}

// Marks each pending transfer done, so a caller still holding one does not wait forever. The easy
// handles are released before the multi handle is cleaned up, and the next PostForm builds a new
// one.
void HttpClient::Reset() {
    auto& state = S();
    for (auto& active : state.active) {
        active->transfer->done = true;
        active->transfer->error = "cancelled";
        Release(*active);
    }
    state.active.clear();
    for (auto& transfer : state.failedAtStart) {
        transfer->done = true;
    }
    state.failedAtStart.clear();
    if (state.multi != nullptr) {
        curl_multi_cleanup(state.multi);
        state.multi = nullptr;
    }
    if (engine::Engine::HasHook(state.hook)) {
        engine::Engine::RemoveHook(state.hook);
    }
    state.hook = 0;
}

} // namespace sdk
