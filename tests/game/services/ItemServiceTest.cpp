/*
 * Checks how rewards, payments and item use change the player's inventory, both in memory and in
 * the JSON text kept by SaveManager. A reward list enters through AddRewards, which spreads it
 * over the item, equipment, uniform and user services, and the tests then compare the states with
 * the stored strings. The tables must be loaded before the services are initialised, and after
 * Relaunch a test initialises again whatever it wants to read back. Cases in one loop often share
 * the same services, so the state one case leaves is where the next begins.
 */
#include "game/services/ItemService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/data/GradeInfo.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/services/EquipmentService.h"
#include "game/services/InventoryFixture.h"
#include "game/services/UniformService.h"
#include "game/services/UserService.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Dataset::EquipmentGrade;
using Dataset::RewardData;
using Dataset::RewardType;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class ItemServiceTest : public testing_support::InventoryFixture {
protected:
    // The base SetUp has to come first: it loads the tables, and ItemService builds one currency
    // state per table row when it is initialised.
    void SetUp() override {
        InventoryFixture::SetUp();
        InitializeServices();
    }
    // Kept apart from SetUp because Relaunch makes the services forget everything, so a test that
    // wants them back calls this a second time.
    static void InitializeServices() {
        UserService::Initialize();
        ItemService::Initialize();
        EquipmentService::Initialize();
        UniformService::Initialize();
    }
    // Relies on gem having a table row: for a currency without one, such as ruby, GetCurrencyState
    // returns null and this would dereference it.
    static std::int32_t Gem() { return ItemService::GetCurrencyState("gem")->Amount(); }
    // An absent key reads as "<missing>", which equals none of the expected JSON texts, so a
    // collection that was not written fails the comparison visibly.
    static std::string Stored(const char* key) { return SaveManager::GetString(key, "<missing>"); }
};

TEST_F(ItemServiceTest, AddRewardsGrantsEveryTypeThroughItsOwnerAndItAllSurvivesARelaunch) {
    const std::vector<RewardData> rewards{
        {"gem", 20, RewardType::Currency},        {"earnCoinDouble", 2, RewardType::Item},
        {"rareGachaTicket", 1, RewardType::Item}, // no item row: still counts
        {"hat01_Rare", 5, RewardType::Equipment}, // the amount is not read: one piece
        {"special001", 1, RewardType::Customer},  {"uniform_chef", 1, RewardType::Uniform},
        {"gem", 5, RewardType::Currency},
    };
    ASSERT_TRUE(ItemService::AddRewards(rewards));

    // The two gem records, first and last in the list, add up: 20 + 5 = 25.
    EXPECT_EQ(Gem(), 25);
    // Asserted rather than expected, as the lines below dereference both states.
    ASSERT_EQ(ItemService::ItemByKey().size(), 2u);
    EXPECT_EQ(ItemService::GetItemState("earnCoinDouble")->Amount(), 2);
    EXPECT_NE(ItemService::GetItemState("earnCoinDouble")->Info(), nullptr);
    EXPECT_EQ(ItemService::GetItemState("rareGachaTicket")->Info(), nullptr);
    ASSERT_EQ(EquipmentService::EquipmentList().size(), 1u);
    EXPECT_TRUE(UserService::IsUnlockedCustomer("special001"));
    EXPECT_TRUE(UniformService::HasUniform("uniform_chef"));

    // Each collection stored whole, in its order; the equipment grade as its number.
    EXPECT_EQ(Stored(Const::Save::Currencies),
              R"({"datas":[{"key":"coin","amount":0},{"key":"gem","amount":25},{"key":"eventStar","amount":0}]})");
    EXPECT_EQ(Stored(Const::Save::Items),
              R"({"datas":[{"key":"earnCoinDouble","amount":2},{"key":"rareGachaTicket","amount":1}]})");
    EXPECT_EQ(Stored(Const::Save::Equipments),
              R"({"datas":[{"key":"hat01","level":1,"upgradeCount":0,"isEquipped":false,"grade":2}]})");
    EXPECT_EQ(Stored(Const::Save::Uniforms), R"({"datas":["uniform_basic","uniform_chef"]})");
    // One entry for each of the three jobs. Granting uniform_chef does not put it on: all three
    // still wear the default.
    EXPECT_EQ(Stored(Const::Save::EquippedUniforms), R"({"datas":["uniform_basic","uniform_basic","uniform_basic"]})");

    // Every write was flushed: a new process on the same folder reads it all back.
    Relaunch();
    InitializeServices();
    EXPECT_EQ(Gem(), 25);
    EXPECT_EQ(ItemService::GetItemState("rareGachaTicket")->Amount(), 1);
    ASSERT_EQ(EquipmentService::EquipmentList().size(), 1u);
    EXPECT_EQ(EquipmentService::EquipmentList()[0]->grade, EquipmentGrade::Rare);
    ASSERT_NE(EquipmentService::EquipmentList()[0]->GradeInfo(), nullptr);
    // The step is found again from the stored grade and merge count: Rare with upgradeCount 0
    // gives Rare_0.
    EXPECT_EQ(EquipmentService::EquipmentList()[0]->GradeInfo()->key, "Rare_0");
    EXPECT_TRUE(UserService::IsUnlockedCustomer("special001"));
    EXPECT_EQ(UniformService::UniformList().size(), 2u);
}

// A key reads as key_Grade with an optional _count behind it, so hat01_Rare_2 is hat01 of grade
// Rare merged twice. A count that is empty or not a number falls back to 0 instead of refusing the
// reward.
TEST_F(ItemServiceTest, EquipmentRewardKeysGiveKeyGradeAndMergeCount) {
    struct Case {
        const char* rewardKey;
        const char* key;
        EquipmentGrade grade;
        std::int32_t upgradeCount;
    };
    const Case cases[] = {
        {"hat01_Rare", "hat01", EquipmentGrade::Rare, 0},   {"hat01_Rare_2", "hat01", EquipmentGrade::Rare, 2},
        {"hat01_Rare_x", "hat01", EquipmentGrade::Rare, 0}, // not a number: merge count 0
        {"hat01_Rare_", "hat01", EquipmentGrade::Rare, 0},  {"apron01_Common", "apron01", EquipmentGrade::Common, 0},
    };
    // Pieces are not stacked: the four hat01 rewards and the one apron01 leave five entries. The
    // running count proves that each grant added exactly one, and that back() is the piece just
    // granted.
    std::size_t owned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardKey);
        ASSERT_TRUE(ItemService::AddRewards(std::vector<RewardData>{{c.rewardKey, 1, RewardType::Equipment}}));
        ASSERT_EQ(EquipmentService::EquipmentList().size(), ++owned);
        const EquipmentState& piece = *EquipmentService::EquipmentList().back();
        EXPECT_EQ(piece.key, c.key);
        EXPECT_EQ(piece.grade, c.grade);
        EXPECT_EQ(piece.upgradeCount, c.upgradeCount);
        EXPECT_EQ(piece.level, 1);
        EXPECT_FALSE(piece.isEquipped);
        // GradeInfo is a lookup that may find nothing, so it is checked before the key is read.
        ASSERT_NE(piece.GradeInfo(), nullptr);
        // The merge count picks the step: hat01_Rare_2 must lead to Rare_2, the last of the three
        // steps the fixture gives Rare.
        EXPECT_EQ(piece.GradeInfo()->key,
                  std::string(engine::EnumToName(c.grade)) + "_" + std::to_string(c.upgradeCount));
    }
}

// One bad record among good ones: before the check, the good ones before it were granted and the player kept
// half a reward (or paid for a pack and lost the rest). Now nothing is granted and the log names the record.
TEST_F(ItemServiceTest, ABadRewardGrantsNothingAndTakesNothing) {
    // The logged text is only a fragment of the expected error, enough to tell which record was
    // refused and why.
    struct Case {
        const char* name;
        RewardData bad;
        const char* logged;
    };
    // The merge cases sit just outside the valid range: Rare has steps 0 to 2, so 3 and -1 are
    // both refused. Unlike a count that is not a number, -1 parses and is therefore not replaced
    // by 0. Epic is a grade the enum knows but the fixture gives no row, which is a different
    // refusal from hat01_rare, whose grade name matches nothing because case counts.
    const Case cases[] = {
        {"currency not in the table", {"ruby", 5, RewardType::Currency}, "no currency 'ruby'"},
        {"negative currency", {"gem", -50, RewardType::Currency}, "negative amount -50"},
        {"negative item", {"earnCoinDouble", -1, RewardType::Item}, "negative amount -1"},
        {"item without key", {"", 1, RewardType::Item}, "an item reward without a key"},
        {"unknown customer", {"special999", 1, RewardType::Customer}, "no special customer 'special999'"},
        {"customer key with the list separator", {"special_003", 1, RewardType::Customer}, "holds the separator"},
        {"unknown uniform", {"uniform_pirate", 1, RewardType::Uniform}, "no uniform 'uniform_pirate'"},
        {"equipment without grade", {"hat01", 1, RewardType::Equipment}, "'hat01' is not key_Grade"},
        {"equipment grade in other case", {"hat01_rare", 1, RewardType::Equipment}, "names no grade"},
        {"equipment without key", {"_Rare", 1, RewardType::Equipment}, "is not key_Grade"},
        {"equipment not in the table", {"cap99_Rare", 1, RewardType::Equipment}, "no equipment 'cap99'"},
        {"grade without a row", {"hat01_Epic", 1, RewardType::Equipment}, "Epic is not exist in"},
        {"merge step the grade lacks", {"hat01_Rare_3", 1, RewardType::Equipment}, "Rare grade has no step 3"},
        {"negative merge count", {"hat01_Rare_-1", 1, RewardType::Equipment}, "Rare grade has no step -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad record comes last, behind one good reward of each type. A grant that checked
        // records one by one while handing them out would already have given all five before it
        // met the bad one.
        const std::vector<RewardData> rewards{
            {"gem", 5, RewardType::Currency},         {"earnCoinDouble", 1, RewardType::Item},
            {"hat01_Rare", 1, RewardType::Equipment}, {"special002", 1, RewardType::Customer},
            {"uniform_chef", 1, RewardType::Uniform}, c.bad};
        // Opened anew for each case, so that a message logged by an earlier case cannot satisfy
        // this one.
        engine::LogCapture capture;
        EXPECT_FALSE(ItemService::AddRewards(rewards));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged));
        // The same record is refused when asked about alone, so the single check and the check of
        // the whole list agree.
        EXPECT_FALSE(ItemService::CanAddReward(c.bad));

        // Nothing is reset between the cases, so these zeros also show that no earlier case left
        // anything behind.
        EXPECT_EQ(Gem(), 0);
        EXPECT_EQ(ItemService::GetItemState("earnCoinDouble")->Amount(), 0);
        EXPECT_TRUE(EquipmentService::EquipmentList().empty());
        EXPECT_FALSE(UserService::IsUnlockedCustomer("special002"));
        EXPECT_FALSE(UniformService::HasUniform("uniform_chef"));
        // Absent keys are a stronger proof than unchanged amounts: a refused list must not even
        // write the collections back with their old contents.
        for (const char* key : {Const::Save::Currencies, Const::Save::Items, Const::Save::Equipments,
                                Const::Save::Uniforms, Const::Save::UnlockedCustomers}) {
            EXPECT_FALSE(SaveManager::HasKey(key)) << key;
        }
    }
}

// An unknown type differs from a bad record: it does not refuse the list. The 3 gems of type 7 are
// skipped, the 4 after them are granted, and the call still returns true.
TEST_F(ItemServiceTest, ARewardOfAnUnknownTypeIsLoggedAndPassedOver) {
    const std::vector<RewardData> rewards{{"gem", 3, static_cast<RewardType>(7)}, {"gem", 4, RewardType::Currency}};
    engine::LogCapture capture;
    EXPECT_TRUE(ItemService::AddRewards(rewards));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Please Add Type 7 ItemService/AddRewards"));
    EXPECT_EQ(Gem(), 4);
}

// A balance that wrapped on overflow would turn a rich player's gems negative and lock every purchase.
TEST_F(ItemServiceTest, AmountsSaturateAtTheInt32Bounds) {
    // Each case brings a new counter to start, then applies value once through IncreaseAmount or
    // DecreaseAmount.
    struct Case {
        const char* name;
        std::int32_t start;
        bool increase;
        std::int32_t value;
        std::int32_t expected;
    };
    // Decreasing 0 by the lowest int should give 2147483648, one more than an int32 holds, so it
    // stops at the top; negating the value in 32 bits first would overflow. The last case shows
    // that the state itself has no floor at zero: 3 - 5 is -2, and refusing such a use is the task
    // of UseItem.
    const Case cases[] = {
        {"plain increase", 10, true, 5, 15},
        {"increase past the top", kMax - 5, true, 10, kMax},
        {"increase at the top", kMax, true, kMax, kMax},
        {"negative increase past the bottom", kMin + 1, true, -5, kMin},
        {"decrease past the bottom", kMin + 5, false, 10, kMin},
        {"decrease by the lowest int", 0, false, kMin, kMax},
        {"decrease below zero", 3, false, 5, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name makes a key of its own, so every case starts from a state at 0. No item
        // row is needed for that.
        const std::shared_ptr<ItemState> item = ItemService::GetItemState(std::string("counter ") + c.name);
        item->IncreaseAmount(c.start);
        ASSERT_EQ(item->Amount(), c.start);
        if (c.increase) {
            item->IncreaseAmount(c.value);
        } else {
            item->DecreaseAmount(c.value);
        }
        EXPECT_EQ(item->Amount(), c.expected);
    }

    // The added value is the largest 64-bit number, so even a plain 64-bit sum with 5 would
    // overflow. The bound has to hold before the addition, not be applied to its result.
    EXPECT_EQ(ItemService::SaturatingAdd(5, std::numeric_limits<std::int64_t>::max()), kMax);
    EXPECT_EQ(ItemService::SaturatingAdd(-5, std::numeric_limits<std::int64_t>::min()), kMin);

    // Through grants, and the stored value with them.
    ASSERT_TRUE(ItemService::AddRewards(
        std::vector<RewardData>{{"gem", kMax, RewardType::Currency}, {"gem", kMax, RewardType::Currency}}));
    EXPECT_EQ(Gem(), kMax);
    Relaunch();
    // Only the item service is needed here, as nothing but the gem balance is read back.
    ItemService::Initialize();
    EXPECT_EQ(Gem(), kMax);

    // Stored entries of one key are summed on load, and saturate too.
    SaveManager::SetString(Const::Save::Items,
                           R"({"datas":[{"key":"ticket","amount":2147483000},{"key":"ticket","amount":2147483000}]})");
    // Initialising again replaces the states in memory with what was just written to the store:
    // 2147483000 twice is 4294966000, well above the int32 limit of 2147483647.
    ItemService::Initialize();
    EXPECT_EQ(ItemService::GetItemState("ticket")->Amount(), kMax);
}

TEST_F(ItemServiceTest, PayCurrencyTakesOnlyWhatTheBalanceCovers) {
    ASSERT_TRUE(ItemService::AddRewards(std::vector<RewardData>{{"gem", 10, RewardType::Currency}}));
    // Taken after the grant, so that each refusal can be compared with the exact text and a
    // needless or partial write would show.
    const std::string storedBefore = Stored(Const::Save::Currencies);

    struct Case {
        const char* name;
        const char* key;
        std::int32_t amount;
    };
    // With 10 gems owned, 11 is the smallest amount the balance does not cover. The amount of -5
    // would pass a plain comparison with the balance, so it needs a check of its own.
    const Case refused[] = {
        {"more than the balance", "gem", 11},
        {"negative: paying would grant", "gem", -5},
        {"currency not in the table", "ruby", 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        engine::LogCapture capture;
        EXPECT_FALSE(ItemService::CanPayCurrency(c.key, c.amount));
        EXPECT_FALSE(ItemService::PayCurrency(c.key, c.amount));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Please Check CanPay"));
        EXPECT_EQ(Gem(), 10);
        EXPECT_EQ(Stored(Const::Save::Currencies), storedBefore);
    }

    // The limit is inclusive: paying exactly the 10 gems owned is allowed and leaves 0, with the
    // currency still listed in the store.
    EXPECT_TRUE(ItemService::CanPayCurrency("gem", 10));
    EXPECT_TRUE(ItemService::PayCurrency("gem", 10));
    EXPECT_EQ(Gem(), 0);
    EXPECT_EQ(Stored(Const::Save::Currencies),
              R"({"datas":[{"key":"coin","amount":0},{"key":"gem","amount":0},{"key":"eventStar","amount":0}]})");
}

// Using more than the count used to leave it negative (2 - 3 = -1): the player then owed items and the shop
// showed a negative stack.
TEST_F(ItemServiceTest, UseItemNeverDrivesACountBelowZero) {
    struct Case {
        const char* name;
        std::int32_t owned;
        std::int32_t use;
        bool used;
        std::int32_t left;
    };
    const Case cases[] = {
        {"more than owned", 2, 3, false, 2},  {"none owned", 0, 1, false, 0}, {"negative amount", 2, -1, false, 2},
        {"exactly the count", 3, 3, true, 0}, {"some", 5, 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<ItemState> item = ItemService::GetItemState("earnCoinDouble");
        // All cases share one state, so this adds the difference to reach the wanted count. After
        // the first case leaves 2, the second wants 0 and adds 0 - 2 = -2.
        item->IncreaseAmount(c.owned - item->Amount());
        engine::LogCapture capture;
        // Asked before UseItem, because a successful use changes the answer: with 3 owned and 3
        // used, nothing would be left to ask about.
        EXPECT_EQ(ItemService::CanUseItem("earnCoinDouble", c.use), c.used);
        EXPECT_EQ(ItemService::UseItem("earnCoinDouble", c.use), c.used);
        EXPECT_EQ(item->Amount(), c.left);
        // Checks both directions: a refusal must log the error, and a permitted use must not.
        EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "Please Check CanUse"), !c.used);
    }
}

TEST_F(ItemServiceTest, ChangeListenersRunAfterTheStoreAndSurviveWhatTheyDo) {
    const std::shared_ptr<CurrencyState> gem = ItemService::GetCurrencyState("gem");
    std::vector<std::string> calls;

    // Sees the new amount already stored.
    gem->OnChangedData().Add([&] {
        // The number in the recorded text is the result of the search, not the amount: "stored 1"
        // means that the balance was found in the saved JSON, "stored 0" that the listener ran
        // before the write.
        calls.push_back("stored " + std::to_string(SaveManager::GetString(Const::Save::Currencies)
                                                       .find("\"gem\",\"amount\":" + std::to_string(gem->Amount())) !=
                                                   std::string::npos));
    });
    // Removes itself and adds another while the list is being walked; the new one first runs next time.
    engine::EventHandle selfRemoving = 0;
    selfRemoving = gem->OnChangedData().Add([&] {
        calls.push_back("self-removing");
        gem->OnChangedData().Remove(selfRemoving);
        gem->OnChangedData().Add([&] { calls.push_back("added"); });
    });
    // Bound to an object that dies before the change.
    engine::GameObject* owner = engine::GameObject::Create("Screen");
    gem->OnChangedData().Add(owner, [&] { calls.push_back("dead owner"); });
    engine::GameObject::DestroyImmediate(owner);

    gem->IncreaseAmount(1);
    // Neither the listener added during this walk nor the one whose owner was destroyed has run.
    EXPECT_EQ(calls, (std::vector<std::string>{"stored 1", "self-removing"}));
    calls.clear();
    gem->IncreaseAmount(1);
    // The self-removing listener is gone, and as it ran only once, there is just one added
    // listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"stored 1", "added"}));

    // A listener that rebuilds the whole inventory drops the very state being changed; the change is kept.
    ItemService::GetItemState("earnCoinDouble")->OnChangedData().Add([] { ItemService::Initialize(); });
    ItemState* held = ItemService::ItemByKey().at("earnCoinDouble").get(); // only the map owns it
    // The amount becomes 4 and is stored, then the listener reloads the map, which lets go of this
    // object while its own method is still running. The method has to keep the state alive until
    // it returns. Afterwards the test only compares the held address and does not read through it.
    held->IncreaseAmount(4);
    EXPECT_EQ(ItemService::GetItemState("earnCoinDouble")->Amount(), 4) << "the reload read the stored change";
    EXPECT_NE(ItemService::GetItemState("earnCoinDouble").get(), held) << "Initialize made a new state";
}

TEST_F(ItemServiceTest, InitializeReadsTheStoreAndKeepsWhatTheTableNoLongerHas) {
    // A fresh install: every currency of the table at 0 in table order, and no items stored until one changes.
    std::vector<std::string> keys;
    // Walking the map yields the table's order, the same order in which the currencies are stored.
    for (const auto& [key, state] : ItemService::CurrencyByKey()) {
        keys.push_back(key);
        EXPECT_EQ(state->Amount(), 0);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"coin", "gem", "eventStar"}));
    ItemService::GetItemState("earnCoinDouble");
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::Items)) << "a first look stores nothing";

    // A currency dropped from the table keeps its balance in the store, so a content fault costs no one.
    SaveManager::SetString(
        Const::Save::Currencies,
        R"({"datas":[{"key":"gem","amount":7},{"key":"ruby","amount":3},{"key":"gem","amount":2}]})");
    // Opened before Initialize, because the warning about ruby is logged while the store is read.
    engine::LogCapture capture;
    ItemService::Initialize();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'ruby' is not in the currency table"));
    // The two stored gem entries are joined into one: 7 + 2 = 9.
    EXPECT_EQ(Gem(), 9);
    EXPECT_EQ(ItemService::GetCurrencyState("ruby"), nullptr);
    // Loading alone does not show what is kept; a change to any currency rewrites the collection.
    // The result follows the table with gem merged, and ruby, which has no state, comes behind
    // with its 3 intact.
    ItemService::GetCurrencyState("coin")->IncreaseAmount(1);
    EXPECT_EQ(Stored(Const::Save::Currencies), R"({"datas":[{"key":"coin","amount":1},{"key":"gem","amount":9},)"
                                               R"({"key":"eventStar","amount":0},{"key":"ruby","amount":3}]})");
}

// A grant before the service was initialised used to store a collection made of that grant alone, over the
// player's whole stored inventory.
TEST_F(ItemServiceTest, AChangeBeforeInitializeKeepsTheStoredCollections) {
    // Written past the services, whose states from SetUp know nothing of these entries; the
    // relaunch below drops those states.
    SaveManager::SetString(Const::Save::Items, R"({"datas":[{"key":"earnCoinDouble","amount":4}]})");
    SaveManager::SetString(Const::Save::Equipments,
                           R"({"datas":[{"key":"apron01","level":3,"upgradeCount":0,"isEquipped":true,"grade":0}]})");
    Relaunch(); // nothing initialised

    ASSERT_TRUE(ItemService::AddRewards(std::vector<RewardData>{{"ticket", 1, RewardType::Item},
                                                                {"hat01_Common", 1, RewardType::Equipment},
                                                                {"uniform_chef", 1, RewardType::Uniform}}));
    // The first change has to load the stored items before it writes: earnCoinDouble keeps its 4
    // and ticket is appended.
    EXPECT_EQ(Stored(Const::Save::Items),
              R"({"datas":[{"key":"earnCoinDouble","amount":4},{"key":"ticket","amount":1}]})");
    // The stored apron01 and the new hat01.
    EXPECT_EQ(EquipmentService::EquipmentList().size(), 2u);
    // No uniforms were stored here, so the collection starts from the default and then gains
    // uniform_chef.
    EXPECT_EQ(Stored(Const::Save::Uniforms), R"({"datas":["uniform_basic","uniform_chef"]})");
}

} // namespace
