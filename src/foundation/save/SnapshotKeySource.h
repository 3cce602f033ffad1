#pragma once

#include <string>
#include <vector>

// The table rows and the running stage that the cloud snapshot's key families are built from, in table order.
// The snapshot reads the rows through this plain record so that it does not depend on the tables being loaded or
// on the stage manager; the game fills it from the store, invite, event, attendance, tutorial, arise and stage
// tables and the running stage.
struct SnapshotKeySource {
    struct StoreItem {
        std::string key;
        std::string costTypeName; // the member name of the item's CostType: "Currency", "Payment" or "Ads"
        std::string costId;
    };
    struct Store {
        bool isGacha = false; // the store row's type is Gacha
        std::vector<StoreItem> items;
    };
    struct EventLevel {
        std::string key;
        std::vector<std::string> exchangeKeys;
    };
    struct Event {
        std::string key;
        std::string attendanceKey;
        std::vector<std::string> storeKeys;
        std::vector<EventLevel> levels;
    };
    struct AttendanceBoard {
        std::string key;
        bool isAvailable = false; // available now; only those are carried
        std::vector<std::string> itemKeys;
    };
    struct Stage {
        std::string key;
        std::vector<std::string> productKeys; // in the stage's product order
    };

    std::string runningStageKey;
    // Every stage, not only the running one: a snapshot taken on another stage carries that stage's keys.
    std::vector<Stage> stages;
    std::vector<Store> stores;
    std::vector<std::string> inviteFriendKeys;
    std::vector<Event> events;
    // Every board, in table order: the snapshot carries the available ones, a restore accepts them all.
    std::vector<AttendanceBoard> attendanceBoards;
    std::vector<std::string> tutorialKeys;
    std::vector<std::string> arisePackageKeys; // every package of every arise row, rows in order

    // The families of the tables loaded now, for the stage being played. A running stage without a row in the stage
    // table gives an empty runningStageKey: its product levels are unknown, and a snapshot without them would be a
    // poorer copy than the one in the cloud. Tables that are not loaded contribute nothing.
    static SnapshotKeySource FromLoadedTables(const std::string& runningStageKey);
};
