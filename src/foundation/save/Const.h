#pragma once

#include "foundation/save/CoolTimeType.h"

#include <string>
#include <string_view>

// The game's named constants and the builders of every stored key that is not a fixed text, so that the service
// that writes a value, the screens that read it and the cloud snapshot agree on it.
//
// Until the store, event, attendance, tutorial, invite and arise tables and the stage manager exist, the builders
// take the row's key text (and the few other fields they read) instead of the row, and the two builders of the
// running stage take the running stage's key. The row forms will call these.
class Const {
public:
    Const() = delete;

    static constexpr bool IsDebugMode = false;
    static constexpr float GridCellSize = 0.7f;
    static constexpr int CellOrderGap = 50;
    static constexpr const char* Gem = "gem";
    static constexpr const char* CommonGacha = "commonGacha";
    static constexpr int Minute = 60;
    static constexpr int Hour = 3600;
    static constexpr int Day = 86400;
    static constexpr int DefaultPoolCount = 3;
    static constexpr int MaxStageCount = 7;
    static constexpr const char* MainEmployeeKey = "employee_main";
    static constexpr float DefaultClampAreaWidth = 3.0f;
    static constexpr float DefaultClampAreaHeight = 5.0f;
    static constexpr float DefaultCameraZoom = 5.0f;
    static constexpr int DefaultEquipmentLevel = 1;
    static constexpr float DefaultVolume = 0.5f;
    static constexpr const char* ImmediateEarnCoin = "immediateEarnCoin";
    // Stored in players' saves and carried by the no-ads offer's product id: never change it.
    static constexpr const char* AdsFreePackageKey = "AdsFreePackage";
    static constexpr const char* SupportEmail = "support@tindleby.game";

    class Save {
    public:
        Save() = delete;

        static constexpr const char* FirstLaunch = "FirstLaunch";
        static constexpr const char* LaunchCount = "LaunchCount";
        static constexpr const char* ActiveTutorial = "ActiveTutorial";
        static constexpr const char* AuthKey = "AuthKey";
        static constexpr const char* Items = "Items";
        static constexpr const char* Currencies = "Currencies";
        static constexpr const char* Equipments = "Equipments";
        static constexpr const char* Uniforms = "Uniforms";
        static constexpr const char* EquippedUniforms = "EquippedUniforms";
        static constexpr const char* LastCompletedStageKey = "LastCompletedStageKey";
        static constexpr const char* LastLoggedoutDate = "LastLoggedoutDate";
        static constexpr const char* IsOnSoundEffect = "IsOnSoundEffect";
        static constexpr const char* IsOnBGM = "IsOnBGM";
        static constexpr const char* IsOnVibration = "IsOnVibration";
        static constexpr const char* UnlockedCustomers = "UnlockedCustomers";
        static constexpr const char* IsCompletedLastPlayableStage = "IsCompletedLastPlayableStage";
        static constexpr const char* IsAcceptedInvite = "IsAcceptedInvite";
        static constexpr const char* Invitor = "Invitor";
        static constexpr const char* InvitedFriendsCount = "InvitedFriendsCount";

        // int: times the store item was bought or claimed.
        static std::string GetStoreBuyCountKey(std::string_view storeItemKey);
        // bool: the invite-friend row's reward was taken.
        static std::string GetReceiveInviteFriendKey(std::string_view inviteFriendKey);
        // bool: the new-item notice of a uniform or special customer is showing.
        static std::string GetActiveNotiKey(std::string_view key);

        class WanderingStore {
        public:
            WanderingStore() = delete;

            static constexpr const char* ItemDatas = "WanderingStoreItemDatas";
            static constexpr const char* LastRefreshDate = "WanderingStoreLastRefreshDate";
            static constexpr const char* LastRefreshButtonDate = "WanderingStoreLastRefreshButtonDate";
        };

        class InGame {
        public:
            InGame() = delete;

            static constexpr const char* CoinAmount = "CoinAmount";
            static constexpr const char* UpgradeIndexList = "UpgradeIndexList";
            static constexpr const char* PromotionKey = "PromotionKey";

            // date: end of the running promotion. Keyed by stage, so each stage keeps its own.
            static std::string GetPromotionEndDateKey(std::string_view runningStageKey);
            // int: level of the product's upgrade station on the running stage.
            static std::string GetProductLevelKey(std::string_view runningStageKey, std::string_view productKey);
            // float: seconds left on the buff.
            static std::string GetCoolTimeKey(CoolTimeType type);
        };

        class Tutorial {
        public:
            Tutorial() = delete;

            // bool; its presence alone unlocks the wandering store.
            static constexpr const char* WanderingStore = "Tutorial_WanderingStore";

            static std::string GetCompleteTutorialKey(std::string_view tutorialKey);
        };

        class Event {
        public:
            Event() = delete;

            static std::string GetCurrencyUseAmountKey(std::string_view eventKey);
            static std::string GetEventPassLevelKey(std::string_view eventKey);
            // int: days counted on an event's or attendance board's counter.
            static std::string GetMaxKey(std::string_view key);
            static std::string GetContinuousKey(std::string_view attendanceKey);
            static std::string GetEventStoreBuyCountKey(std::string_view eventStoreKey);
            // bool: the exchange reward of that event level was taken.
            static std::string GetReceiveExchangeKey(std::string_view eventLevelKey, std::string_view exchangeKey);
            // bool: today continues a run of consecutive play days. Keyed by today's local date in the general
            // date form of the invariant culture, so that a change of device language keeps today's flag.
            static std::string GetIsContinuousKey();
            // bool: the attendance item's reward was taken.
            static std::string GetReceiveAttendanceKey(std::string_view attendanceItemKey);
        };

        class ArisePackage {
        public:
            ArisePackage() = delete;

            // date: end of the triggered offer.
            static std::string GetEndDateTimeKey(std::string_view packageKey);
        };
    };

    class Animation {
    public:
        Animation() = delete;

        static constexpr const char* Idle = "isIdle";
        static constexpr const char* Move = "isMove";
        static constexpr const char* Eat = "isEat";
        static constexpr const char* Work = "isWork";
        static constexpr const char* Direction = "direction";
        static constexpr const char* Show = "show";
        static constexpr const char* Hide = "hide";
        static constexpr const char* Receive = "receive";
        static constexpr const char* Skip = "skip";
        static constexpr const char* Click = "click";
        static constexpr const char* Use = "use";
    };

    class SpriteName {
    public:
        SpriteName() = delete;

        static constexpr const char* Chair = "Chair";
    };

    class Layer {
    public:
        Layer() = delete;

        static constexpr const char* Touchable = "Touchable";
        static constexpr const char* Top = "Top";
    };

    class SceneName {
    public:
        SceneName() = delete;

        static constexpr const char* Main = "Main";
    };

    class ColorHex {
    public:
        ColorHex() = delete;

        static constexpr const char* DisableText = "#4E545E";
        static constexpr const char* DisableReward = "#D4D4D4";

        class Grade {
        public:
            Grade() = delete;

            class Circle {
            public:
                Circle() = delete;

                static constexpr const char* Locked = "#A8C3CB";
                static constexpr const char* Common = "#909A9F";
                static constexpr const char* Uncommon = "#76D66D";
                static constexpr const char* Rare = "#3DC2DC";
                static constexpr const char* Epic = "#D17BFF";
                static constexpr const char* Unique = "#F7B034";
                static constexpr const char* Legend = "#FF937B";
            };

            class Background {
            public:
                Background() = delete;

                static constexpr const char* Locked = "#E1EDEF";
                static constexpr const char* Common = "#BAC5CB";
                static constexpr const char* Uncommon = "#CDFCC8";
                static constexpr const char* Rare = "#E1FAFF";
                static constexpr const char* Epic = "#F7E1FF";
                static constexpr const char* Unique = "#FFE8C1";
                static constexpr const char* Legend = "#FFE3E1";
            };

            // Locked grades show no grade text, so there is no Locked colour here.
            class Text {
            public:
                Text() = delete;

                static constexpr const char* Common = "#7F9090";
                static constexpr const char* Uncommon = "#66BB44";
                static constexpr const char* Rare = "#74A7C9";
                static constexpr const char* Epic = "#9767C9";
                static constexpr const char* Unique = "#D28E39";
                static constexpr const char* Legend = "#FFFFFF";
            };
        };
    };

    class Analytics {
    public:
        Analytics() = delete;

        static constexpr const char* FirstLaunch = "td_open";
        static constexpr const char* Splash = "td_splash";
        static constexpr const char* LaunchCount = "td_LaunchCount";
        static constexpr const char* Language = "Language";
        static constexpr const char* Country = "Country";
        static constexpr const char* Device = "Device";
        static constexpr const char* OS = "OS";
        static constexpr const char* Gangster = "td_gangster";
        static constexpr const char* Ribbon = "td_ribbon";
        static constexpr const char* Longleg = "td_longleg";
        static constexpr const char* Freshfruits = "td_freshfruits";
        static constexpr const char* AuthKey = "td_authKey";
        static constexpr const char* Stage = "td_Stage";
        static constexpr const char* Tutorial = "td_Tutorial";
        static constexpr const char* ShowAds = "td_ShowAds";

        class TutorialEventKey {
        public:
            TutorialEventKey() = delete;

            static constexpr const char* ProductUnlock = "ProductUnlock";
            static constexpr const char* ProductLevelUp = "ProductLevelUp";
            static constexpr const char* ShopUpgrade = "ShopUpgrade";
            static constexpr const char* TutorialComplete = "TutorialComplete";
        };

        // int, also sent as a user property. `costTypeName` is the member name of the item's CostType
        // ("Currency", "Payment", "Ads"); an item paid in a currency is keyed by that currency instead.
        static std::string GetStoreBuyItemKey(std::string_view storeItemKey, std::string_view costTypeName,
                                              std::string_view costId);
        // int: draws, also sent as a user property. `payTypeName` is the member name of the draw's pay type
        // ("Ads", "Currency", "Ticket"); a draw paid in a currency is keyed by the item's cost id instead.
        static std::string GetStoreBuyGachaKey(std::string_view storeItemKey, std::string_view payTypeName,
                                               std::string_view costId);
        static std::string GetEventLevelKey(std::string_view eventKey);
        static std::string GetEventPassLevelKey(std::string_view eventKey);
        // "td_stage{chapter}_{stage}" with the numbers read from the key's digits, so leading zeros drop:
        // STAGE012007 gives td_stage12_7. A key of another form logs an error and gives the empty text.
        static std::string GetStageCompleteKey(std::string_view stageKey);
    };
};
