#pragma once

#include "engine/core/Event.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SnapshotKeySource;

// The optional game-server account: the account key, the friends who accepted this player's invite, the special
// customers the player owns, and every request to the game server. The game plays fully as a guest.
//
// The account key is a credential. It is kept only in the preference store ("AuthKey") and in this class, travels
// only to the game server, and anything else that stands for the account (analytics) gets a one-way digest of it.
class UserService {
public:
    UserService() = delete;

    // The reply root on success, null on failure; may be empty. Called once per request on the main thread, after
    // the service's own handling of the reply, never inside the call that sent it.
    using Callback = std::function<void(const nlohmann::json* reply)>;

    static void Initialize();

    static const std::string& AuthKey();
    static std::int32_t InvitedFriendsCount();
    static const std::vector<std::string>& UnlockedCustomerList();
    // Raised after a customer is unlocked (the HUD listens).
    static engine::Event<>& OnUnlockedCustomer();

    static bool IsGuest();
    // Forgets the account here; the server is not told.
    static void Logout();

    // The grant path of a special-customer reward. A key without a row, one already owned, or one holding the
    // stored list's separator "_" is refused with an error line and changes nothing.
    static void UnlockCustomer(const std::string& key);
    static void SaveUnlockedCustomers();
    static bool IsUnlockedCustomer(const std::string& key);
    // Unlocked, and its new-customer notice not yet seen.
    static bool ActiveReceiveNoti(const std::string& key);
    // Some special customer shows its notice (the HUD's collection badge).
    static bool HasUnlockNoti();

    static void SendLoginAPI(const std::string& token, const std::string& tokenType, Callback callback = nullptr);
    static void SendCheckSaveAPI(Callback callback = nullptr);
    // Uploads the cloud snapshot; without a snapshot (no save store, no known running stage) nothing is sent and
    // the callback gets null.
    static void SendSaveDataAPI(Callback callback = nullptr);
    static void SendLoadDataAPI(Callback callback = nullptr);
    static void SendDeleteAccountAPI(Callback callback = nullptr);
    static void SendReceiveInviteAPI(const std::string& senderKey, Callback callback = nullptr);
    static void SendGetInvitedFriendsCountAPI(Callback callback = nullptr);
    static void SendLastCompletedStageAPI(Callback callback = nullptr);

    // What stands for the account outside the game server: the lower-case hex SHA-256 of the account key, empty for
    // a guest.
    static std::string AnalyticsAuthKey();

    // The table rows and running stage the uploaded snapshot is built from; by default the loaded tables and the
    // running stage key of the analytics seam. The stage manager and later tables may install a fuller one.
    static void SetSnapshotKeySourceProvider(std::function<SnapshotKeySource()> provider);

    static void Reset();
};
