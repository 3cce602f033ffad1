/*
 * Keeps the account key, the invited-friends count and the unlocked special customers in one
 * process-wide state, mirrors them to SaveManager and sends the account's requests through
 * NetworkHelper. Requests go through one helper that lets the service read a reply first and calls
 * the caller's callback second, so a callback sees the state already updated. Initialize loads the
 * stored values and, for a signed-in player with a connection, refreshes the invited count and
 * reports the last completed stage. The customer list also loads itself on first use, so it can be
 * read or extended before Initialize.
 */
#include "game/services/UserService.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/save/SnapshotKeySource.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/ExtensionUtil.h"
#include "game/server/NetworkHelper.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

struct UserState {
    // Empty means guest; IsGuest tests nothing else.
    std::string authKey;
    std::int32_t invitedFriendsCount = 0;
    // Keys in the order they were unlocked.
    std::vector<std::string> unlockedCustomers;
    // The stored list has been read; a grant before Initialize must add to it, not replace it.
    bool customersLoaded = false;
    engine::Event<> onUnlockedCustomer;
    std::function<SnapshotKeySource()> snapshotSource;
};

// Built on the first call, so code that runs during static initialization still finds a
// constructed state.
UserState& S() {
    static UserState state;
    return state;
}

const bool resetRegistered = engine::Runtime::RegisterReset("UserService", [] { UserService::Reset(); });

constexpr char kCustomerSeparator = '_';

// Null-safe: a request sent without a callback just ends.
void Invoke(const UserService::Callback& callback, const nlohmann::json* reply) {
    Utils::ExtensionUtil::SafeInvoke(callback, reply);
}

// The service's own reading of a successful reply; false turns it into a failure for the caller.
using ReplyHandler = std::function<bool(const nlohmann::json& reply)>;

// A null handle passes the reply on as it came. A handle that returns false or throws turns a
// successful reply into null for the caller. A null reply skips the handle, so a failed request
// leaves the stored values alone.
void Post(const std::string& path, const nlohmann::ordered_json& request, ReplyHandler handle,
          UserService::Callback callback) {
    NetworkHelper* helper = NetworkHelper::Instance();
    if (helper == nullptr) {
        // Only after the application's quit notice; no frame comes to answer later.
        engine::Log::Warning("Send Fail. Msg: {} the application is quitting", path);
        Invoke(callback, nullptr);
        return;
    }
    helper->Send(path, request,
                 [path, handle = std::move(handle), callback = std::move(callback)](const nlohmann::json* reply) {
                     const nlohmann::json* answer = reply;
                     if (reply != nullptr && handle) {
                         // The JSON library's typed reads throw on a mismatch; caught here, that
                         // counts as a failed request instead of escaping into the network code.
                         try {
                             if (!handle(*reply)) {
                                 answer = nullptr;
                             }
                         } catch (const std::exception& e) {
                             engine::Log::Error("UserService: the reply of {} could not be handled: {}", path,
                                                e.what());
                             answer = nullptr;
                         }
                     }
                     // Outside the try block, so an exception from the caller's own callback is
                     // not mistaken for an unreadable reply.
                     Invoke(callback, answer);
                 });
}

// ordered_json keeps insertion order, so authKey stays the first field of each request built on
// this one. For a guest its value is an empty string.
nlohmann::ordered_json WithAuthKey() {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["authKey"] = S().authKey;
    return request;
}

// Reply handler of SendLoginAPI. A refused reply leaves an earlier key in place, in memory and in
// the store.
bool StoreAuthKey(const nlohmann::json& reply) {
    // find also gives end() when the reply is not an object, so an array or a bare value ends in
    // the error below.
    auto key = reply.find("authKey");
    if (key == reply.end() || !key->is_string() || key->get<std::string>().empty()) {
        // A success without a key would leave the player a guest who was told they signed in.
        engine::Log::Error("UserService: the sign-in reply holds no account key");
        return false;
    }
    S().authKey = key->get<std::string>();
    SaveManager::SetString(Const::Save::AuthKey, S().authKey);
    return true;
}

// Reply handler of SendGetInvitedFriendsCountAPI. A count that is missing or not a number is
// refused and the previous value kept.
bool StoreInvitedCount(const nlohmann::json& reply) {
    auto count = reply.find("count");
    if (count == reply.end() || !count->is_number()) {
        engine::Log::Error("UserService: the invited-friends reply holds no count");
        return false;
    }
    // Truncated toward zero, and held inside the int range: casting a larger double is undefined.
    const double value = count->get<double>();
    // 3.9 becomes 3, -2 becomes 0 and 3000000000 becomes 2147483647. Only the last two log the
    // warning, since held is compared with the truncated value, not the raw one.
    const double held = std::clamp(std::trunc(value), 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    if (held != std::trunc(value)) {
        engine::Log::Warning("UserService: an invited-friends count of {} is held at {}", value, held);
    }
    S().invitedFriendsCount = static_cast<std::int32_t>(held);
    SaveManager::SetInt(Const::Save::InvitedFriendsCount, S().invitedFriendsCount);
    return true;
}

// Inverse of the join in SaveUnlockedCustomers: "a_b" gives a and b, and "a__b" gives the same two
// with the empty piece between them dropped. An empty text means no customers and is not worth a
// warning.
std::vector<std::string> SplitCustomers(const std::string& text) {
    std::vector<std::string> keys;
    if (text.empty()) {
        return keys;
    }
    size_t start = 0;
    for (;;) {
        size_t end = text.find(kCustomerSeparator, start);
        // substr takes a length, not an end position; npos asks for the rest of the text, which is
        // the last key.
        std::string key = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (key.empty()) {
            engine::Log::Warning("UserService: an empty special customer key in the stored list is skipped");
        } else {
            keys.push_back(std::move(key));
        }
        if (end == std::string::npos) {
            break;
        }
        // After a trailing separator start equals the text's length, which substr accepts; the
        // empty piece it yields is skipped.
        start = end + 1;
    }
    return keys;
}

SnapshotKeySource DefaultSnapshotSource() {
    return SnapshotKeySource::FromLoadedTables(Utils::CommonUtil::RunningStageKey());
}

} // namespace

// Overwrites the loaded fields from the store, so a repeated call drops changes that were made in
// memory only. The key has to be read before the guest test below.
void UserService::Initialize() {
    auto& state = S();
    state.authKey = SaveManager::GetString(Const::Save::AuthKey, "");
    state.invitedFriendsCount = SaveManager::GetInt(Const::Save::InvitedFriendsCount, 0);
    state.unlockedCustomers = SplitCustomers(SaveManager::GetString(Const::Save::UnlockedCustomers, ""));
    state.customersLoaded = true;
    if (NetworkHelper::IsConnectedNetwork() && !IsGuest()) {
        // Sent without a callback, as StoreInvitedCount does the work. Until the reply comes, or
        // if the request fails, the count read above stays in use.
        SendGetInvitedFriendsCountAPI();
        SendLastCompletedStageAPI();
        Utils::CommonUtil::AnalyticsUserProperty(Const::Analytics::AuthKey, AnalyticsAuthKey());
    }
}

const std::string& UserService::AuthKey() { return S().authKey; }

std::int32_t UserService::InvitedFriendsCount() { return S().invitedFriendsCount; }

namespace {
// UnlockedCustomerList, IsUnlockedCustomer, UnlockCustomer and SaveUnlockedCustomers reach the
// list through here, so whichever runs first triggers the load.
std::vector<std::string>& Customers() {
    auto& state = S();
    if (!state.customersLoaded) {
        state.unlockedCustomers = SplitCustomers(SaveManager::GetString(Const::Save::UnlockedCustomers, ""));
        state.customersLoaded = true;
    }
    return state.unlockedCustomers;
}
} // namespace

// Refers to the live list: a later unlock, Initialize or Reset changes it and can invalidate
// iterators into it.
const std::vector<std::string>& UserService::UnlockedCustomerList() { return Customers(); }

engine::Event<>& UserService::OnUnlockedCustomer() { return S().onUnlockedCustomer; }

bool UserService::IsGuest() { return S().authKey.empty(); }

// Only the key goes; the invited count and the unlocked customers stay, in memory and in the
// store.
void UserService::Logout() {
    S().authKey.clear();
    SaveManager::DeleteKey(Const::Save::AuthKey);
    // A deleted credential is committed at once, so a killed process cannot bring it back.
    SaveManager::Save();
}

void UserService::UnlockCustomer(const std::string& key) {
    if (!Dataset::SpecialCustomerInfoGameData::HasValue(key)) {
        engine::Log::Error("can not found special customer key : {}", key);
        return;
    }
    if (IsUnlockedCustomer(key)) {
        engine::Log::Error("duplicate special customer key : {}", key);
        return;
    }
    if (key.find(kCustomerSeparator) != std::string::npos) {
        // Stored joined with "_", it would come back as two unknown keys and the customer would be lost.
        engine::Log::Error("special customer key holds the separator '_' and cannot be stored : {}", key);
        return;
    }
    Customers().push_back(key);
    // Saved before the listeners run, so a listener that reads the list or the stored value finds
    // the new customer in both.
    SaveUnlockedCustomers();
    S().onUnlockedCustomer.Invoke();
}

// Rewrites the whole list as one string. An empty list is stored as an empty string, which
// SplitCustomers reads back as no customers.
void UserService::SaveUnlockedCustomers() {
    std::string joined;
    for (const std::string& key : Customers()) {
        if (!joined.empty()) {
            joined += kCustomerSeparator;
        }
        joined += key;
    }
    SaveManager::SetString(Const::Save::UnlockedCustomers, joined);
}

// A linear search for an exact match; HasUnlockNoti repeats it up to once per table row.
bool UserService::IsUnlockedCustomer(const std::string& key) {
    const auto& list = Customers();
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The flag defaults to true, so a freshly unlocked customer shows its notice until false is stored
// for its key. For a locked customer the flag is not read at all.
bool UserService::ActiveReceiveNoti(const std::string& key) {
    return IsUnlockedCustomer(key) && SaveManager::GetBool(Const::Save::GetActiveNotiKey(key), true);
}

// Walks the table rather than the unlocked list, so a stored key whose row is gone cannot light
// the badge. An empty table gives false.
bool UserService::HasUnlockNoti() {
    const auto& rows = Dataset::SpecialCustomerInfoGameData::All();
    return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return ActiveReceiveNoti(row.key); });
}

// Carries no authKey, since this is the request that obtains one. On success IsGuest is already
// false when the callback runs.
void UserService::SendLoginAPI(const std::string& token, const std::string& tokenType, Callback callback) {
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["token"] = token;
    request["tokenType"] = tokenType;
    Post("User/login", request, StoreAuthKey, std::move(callback));
}

void UserService::SendCheckSaveAPI(Callback callback) {
    Post("User/checkSave", WithAuthKey(), nullptr, std::move(callback));
}

// The key source is built anew on each call, so the snapshot reflects the rows and the stage at
// the moment of the upload. Without an installed provider the default source is used.
void UserService::SendSaveDataAPI(Callback callback) {
    auto& provider = S().snapshotSource;
    const SnapshotKeySource source = provider ? provider() : DefaultSnapshotSource();
    std::optional<std::string> snapshot = SaveManager::GetServerSaveString(source);
    if (!snapshot) {
        // SaveManager said why. Answered in the next frame, as a reply would be.
        engine::Log::Error("UserService: no cloud snapshot to upload; nothing was sent");
        Utils::CommonUtil::YieldCallback([callback = std::move(callback)] { Invoke(callback, nullptr); });
        return;
    }
    nlohmann::ordered_json request = WithAuthKey();
    // The snapshot goes in as one JSON string, not as a nested object.
    request["saveData"] = *snapshot;
    Post("User/saveData", request, nullptr, std::move(callback));
}

// The callback gets the reply as received; this class writes none of it to the save store.
void UserService::SendLoadDataAPI(Callback callback) {
    Post("User/loadData", WithAuthKey(), nullptr, std::move(callback));
}

// Nothing local is cleared on success; the account key stays until Logout.
void UserService::SendDeleteAccountAPI(Callback callback) {
    Post("User/deleteAccount", WithAuthKey(), nullptr, std::move(callback));
}

// The running player is the receiver, so their key travels twice, as authKey and as receiverKey.
void UserService::SendReceiveInviteAPI(const std::string& senderKey, Callback callback) {
    nlohmann::ordered_json request = WithAuthKey();
    request["senderKey"] = senderKey;
    request["receiverKey"] = S().authKey;
    Post("User/receiveInvite", request, nullptr, std::move(callback));
}

void UserService::SendGetInvitedFriendsCountAPI(Callback callback) {
    Post("User/getInvitedFriendsCount", WithAuthKey(), StoreInvitedCount, std::move(callback));
}

// The stage is read from the store when the request is built; with none stored, an empty string is
// sent.
void UserService::SendLastCompletedStageAPI(Callback callback) {
    nlohmann::ordered_json request = WithAuthKey();
    request["lastCompletedStage"] = SaveManager::GetString(Const::Save::LastCompletedStageKey, "");
    Post("User/setLastCompletedStage", request, nullptr, std::move(callback));
}

std::string UserService::AnalyticsAuthKey() {
    const std::string& key = S().authKey;
    if (key.empty()) {
        return {};
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to the digest's size, 32 bytes for SHA-256.
    if (EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        engine::Log::Error("UserService: the account digest could not be computed");
        return {};
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7", so 32 bytes give 64 characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0F];
    }
    return out;
}

// An empty function is allowed and brings the default source back.
void UserService::SetSnapshotKeySourceProvider(std::function<SnapshotKeySource()> provider) {
    S().snapshotSource = std::move(provider);
}

// Clears memory only; with customersLoaded false, the next use of the list reads the store again.
// Listeners and the snapshot provider are dropped too and must be attached anew.
void UserService::Reset() {
    auto& state = S();
    state.authKey.clear();
    state.invitedFriendsCount = 0;
    state.unlockedCustomers.clear();
    state.customersLoaded = false;
    state.onUnlockedCustomer.Clear();
    state.snapshotSource = nullptr;
    (void)resetRegistered;
}
