/*
 * Checks the upgrade station, where one product's level drives its price, grade, order sizes,
 * crafting stations and notices. Most tests save a level first and then call Enter, because the
 * station takes its state from the save at load. LevelUp raises and saves the level, and from
 * there come the gems at a grade rise, the progress values, new order options and boxes for
 * further crafting stations. Unlock covers the step from level 0 to 1. Some tests change the stage
 * row beforehand to set their own thresholds or weights.
 */
#include "stage/structures/UpgradeStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/util/CalculationUtil.h"
#include "foundation/util/CustomEventObserver.h"
#include "foundation/util/Observer.h"
#include "game/services/ItemService.h"
#include "stage/StatManager.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/StructureFixture.h"
#include "stage/structures/UnlockBox.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using stage_testing::StructureFixture;

// The first stage's coffee: 10 levels to a grade ("UPGRADE_STATION_ADD_GRADE"), 2 gems a grade, a target level of 30,
// order-count weights [100, 40, 15] with the rates 0.3 and 0.6, three crafting stations in the layout.
class UpgradeStationTest : public StructureFixture {
protected:
    static int Gems() { return ItemService::GetCurrencyState(Const::Gem)->Amount(); }
    // Lists the order sizes a customer may ask for, in list order and without their weights.
    static std::vector<int> Options(const UpgradeStation& station) {
        std::vector<int> out;
        for (const auto& entry : station.ProductOrderCountWeightList()) {
            out.push_back(entry.data);
        }
        return out;
    }
    // Shows which crafting stations are visible, in list order. One that is unlocked but still
    // behind its closed box counts as false.
    static std::vector<bool> Shown(const UpgradeStation& station) {
        std::vector<bool> out;
        for (const CraftingStation* crafting : station.CraftingStationList()) {
            out.push_back(crafting->IsAvailable());
        }
        return out;
    }
    // A missing renderer counts as not shown, so a check that expects false also accepts a station
    // without that sprite.
    static bool Active(const engine::SpriteRenderer* renderer) {
        return renderer != nullptr && renderer->GetGameObject()->ActiveSelf();
    }
};

struct BuffCase {
    const char* what;
    std::vector<CoolTimeType> buffs;
    double factor;
};

TEST_F(UpgradeStationTest, ThePriceIsTheStatsPriceTimesEachRunningBuff) {
    // Saved before Enter, since the level is read when the scene loads. The same holds for the
    // other tests that start from a chosen level.
    SaveLevel("coffee", 12);
    Enter();
    UpgradeStation* station = Station("coffee");
    ASSERT_NE(station, nullptr);
    // The expected base is worked out from the same level 12, and it has to be above zero or each
    // factor would give the same product.
    const double base = Utils::CalculationUtil::GetProductPrice(*station->ProductData(), 12);
    ASSERT_GT(base, 0);
    EXPECT_DOUBLE_EQ(station->GetPriceWithoutEmployee(), base);
    const std::vector<BuffCase> cases{
        {"no buff", {}, 1},
        {"the coin booster doubles", {CoolTimeType::coinBooster}, 2},
        {"double earnings double", {CoolTimeType::earnCoinDouble}, 2},
        {"five-fold earnings", {CoolTimeType::earnCoinFiveRate}, 5},
        {"booster and double", {CoolTimeType::coinBooster, CoolTimeType::earnCoinDouble}, 4},
        {"all three stack",
         {CoolTimeType::coinBooster, CoolTimeType::earnCoinDouble, CoolTimeType::earnCoinFiveRate},
         20},
        {"the character-stat share is no price buff", {CoolTimeType::shareCharacterStat}, 1},
    };
    for (const BuffCase& c : cases) {
        SCOPED_TRACE(c.what);
        ::CoolTimeChecker& timers = ItemService::CoolTimeChecker();
        // All four timers are set to zero first, so that a buff from an earlier row cannot
        // multiply into this one.
        for (const CoolTimeType type : {CoolTimeType::coinBooster, CoolTimeType::earnCoinDouble,
                                        CoolTimeType::earnCoinFiveRate, CoolTimeType::shareCharacterStat}) {
            timers.SetValue(type, 0);
        }
        for (const CoolTimeType type : c.buffs) {
            timers.SetValue(type, 60);
        }
        // Running buffs multiply and do not add: the booster, double and five-fold earnings
        // together give 2 * 2 * 5 = 20 times the base.
        EXPECT_DOUBLE_EQ(station->GetPrice(nullptr), base * c.factor);
        EXPECT_DOUBLE_EQ(station->GetProduct(nullptr).Price, base * c.factor) << "the product keeps the price of now";
        EXPECT_EQ(station->GetProduct(nullptr).Key, "coffee");
        EXPECT_DOUBLE_EQ(station->GetPriceWithoutEmployee(), base) << "no buff in the shown price";
    }
    // Without an employee the time is the product's base time, which the level of 12 does not
    // shorten.
    EXPECT_FLOAT_EQ(station->GetRequireTimeWithoutEmployee(), station->ProductData()->baseRequireTime);
}

// The level before the upgrade, and whether going one up from it enters a new grade.
struct GradeCase {
    int from;
    bool rises;
};

TEST_F(UpgradeStationTest, AGradeRiseGrantsItsGemsOnceAndCountsOneContinuousUpgrade) {
    // Levels just below, at and past grade boundaries of 10 levels each.
    const std::vector<GradeCase> cases{{1, false}, {8, false},  {9, true},   {10, false}, {18, false},
                                       {19, true}, {20, false}, {28, false}, {29, true}};
    SaveLevel("coffee", 1);
    Enter();
    UpgradeStation* station = Station("coffee");
    ASSERT_NE(station, nullptr);
    // The counter of bursts restarts after a pause, so its steps are counted, not its value.
    int continuousSteps = 0;
    CustomEventObserver::CreateState(CustomObservingEvent::ContinuousUpgradeProduct).OnChangeValue().Add([&](int) {
        ++continuousSteps;
    });
    const auto ContinuousUpgrades = [&] { return continuousSteps; };
    // Climbs from 1 to 30 without reloading, so a reward paid twice or carried into the next level
    // would show up.
    for (int level = 1; level < 30; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(station->Level(), level);
        // A level missing from the list counts as no rise, so rises are expected from 9, 19 and 29
        // only.
        const bool rises =
            std::any_of(cases.begin(), cases.end(), [&](const GradeCase& c) { return c.from == level && c.rises; });
        // Grade, gems and steps are read just before the upgrade, so the checks compare the change
        // made by this one level-up.
        const int gradeBefore = station->GetGrade();
        const int gems = Gems();
        const int continuous = ContinuousUpgrades();
        ASSERT_TRUE(station->LevelUp());
        // Going from 9 to 10 lifts the grade by one and pays 2 gems. Going from 10 to 11 changes
        // neither.
        EXPECT_EQ(station->GetGrade(), gradeBefore + (rises ? 1 : 0));
        EXPECT_EQ(Gems(), gems + (rises ? 2 : 0)) << "UPGRADE_EARN_GEM, once per rise";
        EXPECT_EQ(ContinuousUpgrades(), continuous + (rises ? 1 : 0));
        EXPECT_EQ(SavedLevel("coffee"), level + 1) << "saved at once";
    }
}

TEST_F(UpgradeStationTest, ALevelUpSavesFiresAndSetsTheProgressValues) {
    SaveLevel("coffee", 5);
    SaveLevel("croissant", 3);
    InGameManager* manager = Enter();
    int levelUps = 0;
    manager->OnLevelUp().Add([&] { ++levelUps; });
    ASSERT_TRUE(Station("coffee")->LevelUp());
    EXPECT_EQ(levelUps, 1);
    // The count is the sum over both stations after the upgrade: 6 for coffee and 3 for croissant
    // make 9. The rate divides it by the two targets of 30 added together, which gives 9 / 60.
    EXPECT_FLOAT_EQ(Observer::GetValue(ObserveType::LevelUpProductCount), 9);
    EXPECT_FLOAT_EQ(Observer::GetValue(ObserveType::StageCompleteRate), 9.0f / 60.0f);
}

// The saved level, and whether it already counts as the maximum when the stage is loaded.
struct MaxCase {
    const char* what;
    int saved;
    bool isMax;
};

// A held level-up button calls LevelUp as long as it is held: at the target it must stop, and a level above the
// target (an older save, a lowered target) counts as the maximum too.
TEST_F(UpgradeStationTest, AtOrAboveTheTargetLevelNothingLevelsUp) {
    const std::vector<MaxCase> cases{
        {"one below", 29, false},
        {"at the target", 30, true},
        {"above it", 35, true},
    };
    for (const MaxCase& c : cases) {
        SCOPED_TRACE(c.what);
        SaveLevel("coffee", c.saved);
        Enter();
        UpgradeStation* station = Station("coffee");
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->IsMaxLevel(), c.isMax);
        const int gems = Gems();
        engine::LogCapture capture;
        // From 29 this call succeeds and reaches 30, and the next one below is refused. From 30 or
        // 35 both calls are refused, so the warning is logged in all three rows.
        EXPECT_EQ(station->LevelUp(), !c.isMax);
        EXPECT_EQ(station->Level(), c.isMax ? c.saved : c.saved + 1);
        EXPECT_EQ(SavedLevel("coffee"), c.isMax ? c.saved : c.saved + 1);
        EXPECT_TRUE(station->IsMaxLevel());
        EXPECT_FALSE(station->LevelUp()) << "and again";
        // A level above the target is kept as it is and not cut down: 29 ends at 30, while 35
        // stays at 35.
        EXPECT_EQ(station->Level(), std::max(c.saved, 30));
        // Only the step from 29 to 30 enters a new grade, so the refused calls must pay no gems.
        EXPECT_EQ(Gems(), gems + (c.saved == 29 ? 2 : 0));
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "maximum level"));
    }
}

struct RateCase {
    const char* what;
    int coffee;
    int croissant;
    float rate;
};

TEST_F(UpgradeStationTest, TheCompletionRateCountsEachStationUpToItsTargetAndNeverPassesOne) {
    // Each station counts at most its target of 30, out of 60 for the two. Levels 15 and 15 give
    // 30 / 60, and levels 60 and 0 also give 30 / 60, because the first is capped at 30.
    const std::vector<RateCase> cases{
        {"nothing unlocked", 0, 0, 0},
        {"half way", 15, 15, 0.5f},
        {"one done", 30, 0, 0.5f},
        {"both done", 30, 30, 1},
        {"a level past the target does not make up for the other station", 60, 0, 0.5f},
        {"both past the target", 45, 99, 1},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.what);
        SaveLevel("coffee", c.coffee);
        SaveLevel("croissant", c.croissant);
        InGameManager* manager = Enter();
        EXPECT_FLOAT_EQ(manager->GetCompleteRate(), c.rate);
        // The count is not capped, unlike the rate: levels 45 and 99 give 144 while the rate stays
        // at 1.
        EXPECT_EQ(manager->GetTotalLevelUpCount(), c.coffee + c.croissant) << "the level count stays the sum";
    }
    SaveLevel("coffee", 29);
    SaveLevel("croissant", 30);
    InGameManager* manager = Enter();
    UpgradeStation* coffee = Station("coffee");
    // Ends because LevelUp returns false at the target. With one level missing it succeeds once,
    // so the rate reaches 1 through an upgrade and not through a load.
    while (coffee->LevelUp()) {
    }
    EXPECT_FLOAT_EQ(manager->GetCompleteRate(), 1) << "exactly 1, the value the stage-complete screen waits for";
}

struct OptionsCase {
    int level;
    std::vector<int> options;
};

TEST_F(UpgradeStationTest, OrderCountOptionsAppearAsTheLevelShareReachesEachRate) {
    // Shares of the target 30: 8 is 0.27, 9 is 0.3 (rate 1), 17 is 0.57, 18 is 0.6 (rate 2).
    const std::vector<OptionsCase> cases{
        {1, {1}}, {8, {1}}, {9, {1, 2}}, {17, {1, 2}}, {18, {1, 2, 3}}, {30, {1, 2, 3}},
    };
    // The stage is entered anew for each level, so these rows test the options built at load. The
    // level-up part below tests the options added during play.
    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.level);
        SaveLevel("coffee", c.level);
        Enter();
        EXPECT_EQ(Options(*Station("coffee")), c.options);
    }
    SaveLevel("coffee", 8);
    Enter();
    UpgradeStation* station = Station("coffee");
    ASSERT_TRUE(station->LevelUp());
    EXPECT_EQ(Options(*station), (std::vector<int>{1, 2})) << "a level-up past the rate adds the option at once";
    // Only two weights are compared, because at level 9 the third option is still locked behind
    // its rate of 0.6.
    const std::vector<int> weights{100, 40};
    for (std::size_t i = 0; i < weights.size(); ++i) {
        EXPECT_EQ(station->ProductOrderCountWeightList()[i].Weight(), weights[i]) << "the stage row's weight";
    }
    // The result is random, so it is drawn many times. The check is only that a size not yet
    // reached, such as 3, never comes up.
    for (int i = 0; i < 50; ++i) {
        const int count = station->GetRandomProductOrderCount();
        EXPECT_TRUE(count == 1 || count == 2) << count;
    }
}

TEST_F(UpgradeStationTest, AnOrderNeverAsksForNothing) {
    // The options exist but have no weight, so a weighted draw has nothing to choose from. The
    // fallback is a single unit and an error in the log.
    UseFirstStageRow([](nlohmann::json& row) { row["productOrderCountWeights"] = nlohmann::json::array({0, 0}); });
    SaveLevel("coffee", 10);
    Enter();
    engine::LogCapture capture;
    EXPECT_EQ(Station("coffee")->GetRandomProductOrderCount(), 1)
        << "no option with a weight: a customer ordering 0 units would never be served";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no order-count option"));
}

struct ChildrenCase {
    int level;
    std::vector<bool> shown;
};

// With the thresholds [2, 4]: grade 0 and 1 show the first child, 2 and 3 two, 4 and above all three.
TEST_F(UpgradeStationTest, CraftingStationsShownAtLoadFollowTheGradeThresholds) {
    // The target is raised to 60 so that levels 40 and 55, needed for grade 4 and above, are still
    // below the maximum.
    UseFirstStageRow([](nlohmann::json& row) {
        row["completeUpgradeValue"] = 60;
        row["productDatas"][0]["additionalStationGrades"] = nlohmann::json::array({2, 4});
    });
    // With 10 levels to a grade, level 19 is grade 1 and shows one station, level 20 is grade 2
    // and shows two, and level 40 is grade 4 and shows all three. Level 0 is a locked product with
    // none.
    const std::vector<ChildrenCase> cases{
        {0, {false, false, false}}, {1, {true, false, false}}, {19, {true, false, false}}, {20, {true, true, false}},
        {39, {true, true, false}},  {40, {true, true, true}},  {55, {true, true, true}},
    };
    for (const ChildrenCase& c : cases) {
        SCOPED_TRACE(c.level);
        SaveLevel("coffee", c.level);
        Enter();
        UpgradeStation* station = Station("coffee");
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(Shown(*station), c.shown);
        const auto unlocked = station->UnlockedCraftingStations();
        // Stations that the saved level has earned are shown directly at load, so here the
        // unlocked ones and the visible ones are the same.
        EXPECT_EQ(unlocked.size(), static_cast<std::size_t>(std::count(c.shown.begin(), c.shown.end(), true)));
        // With no jobs running, the first unlocked station is the usable one. A locked product
        // gives null, so callers have to handle that.
        EXPECT_EQ(station->GetUseableCraftingStation(), unlocked.empty() ? nullptr : unlocked.front());
    }
}

TEST_F(UpgradeStationTest, WithoutThresholdsOnlyTheFirstChildIsShown) {
    UseFirstStageRow(
        [](nlohmann::json& row) { row["productDatas"][0]["additionalStationGrades"] = nlohmann::json::array(); });
    // Level 29 is grade 2, which revealed a second station in the threshold test, so only the
    // empty list can explain that it stays hidden.
    SaveLevel("coffee", 29);
    Enter();
    EXPECT_EQ(Shown(*Station("coffee")), (std::vector<bool>{true, false, false}));
}

// A grade rise to a listed grade reveals the next crafting station through a box: unlocked at once, but usable only
// once the box is opened.
TEST_F(UpgradeStationTest, AGradeRiseToAListedGradeRevealsOneStationThroughABox) {
    // Grade 2 is listed twice on purpose, to show that one rise opens one station however often
    // its grade appears.
    UseFirstStageRow([](nlohmann::json& row) {
        row["completeUpgradeValue"] = 60;
        row["productDatas"][0]["additionalStationGrades"] = nlohmann::json::array({2, 2, 4});
    });
    SaveLevel("coffee", 19);
    Enter();
    UpgradeStation* station = Station("coffee");
    const auto stations = station->CraftingStationList();
    ASSERT_EQ(stations.size(), 3u);
    CraftingStation* first = stations[0];
    // Holding the first station keeps it from being the answer, so the checks below show exactly
    // when the second one becomes usable.
    first->OnCreatedJob();
    EXPECT_EQ(station->GetUseableCraftingStation(), nullptr) << "the only shown station is held by a make job";

    // Level 19 becomes 20, which is grade 2 and so matches the threshold.
    ASSERT_TRUE(station->LevelUp());
    EXPECT_TRUE(stations[1]->IsUnlocked());
    EXPECT_FALSE(stations[2]->IsUnlocked()) << "a grade listed twice still reveals one station";
    EXPECT_FALSE(stations[1]->IsAvailable()) << "hidden until its box is opened";
    EXPECT_EQ(station->GetUseableCraftingStation(), nullptr);
    UnlockBox* opened = nullptr;
    for (UnlockBox* candidate :
         InGameManager::Instance()->GetStage()->GetGameObject()->GetComponentsInChildren<UnlockBox>()) {
        opened = candidate;
    }
    ASSERT_NE(opened, nullptr) << "the box stands on the stage";
    EXPECT_EQ(opened->GetPoolType(), PoolType::UnlockBoxCraftingStation);
    opened->OnTouch();
    EXPECT_TRUE(stations[1]->IsAvailable());
    EXPECT_EQ(station->GetUseableCraftingStation(), stations[1]);
    // Frees the first station again. Both are now usable, and the earlier one in the list is
    // chosen.
    first->OnExitEmployee();
    EXPECT_EQ(station->GetUseableCraftingStation(), first) << "list order once both are free";
    EXPECT_EQ(Map()->TileStateByCell().at(stations[1]->Cell()), TileState::None) << "its footprint blocks the grid";
    const auto* piece = station->MergeableManager().Find(stations[1]->Cell());
    ASSERT_NE(piece, nullptr) << "its counter piece joins the set";
    // Left is the variant for a piece whose only neighbour of the same set is on its left, so the
    // revealed piece has joined its neighbour's counter.
    EXPECT_EQ(piece->Type, MergeableType::Left);
}

TEST_F(UpgradeStationTest, UnlockMakesTheProductOrderableOnceAndRevealsTheFirstStationInABox) {
    // No level is saved here, so the product starts at level 0 and locked, with none of its
    // crafting stations shown.
    InGameManager* manager = Enter();
    UpgradeStation* station = Station("coffee");
    ASSERT_FALSE(station->IsUnlocked());
    EXPECT_EQ(Shown(*station), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Active(station->ProductIcon()));
    // The number of products depends on the stage, so it is read first and only the difference of
    // one is checked.
    const int products = manager->GetStage()->AvailableProductCount();
    station->Unlock();
    EXPECT_TRUE(station->IsUnlocked());
    EXPECT_EQ(station->Level(), 1);
    EXPECT_EQ(SavedLevel("coffee"), 1);
    EXPECT_TRUE(Active(station->ProductIcon()));
    EXPECT_FALSE(Active(station->AddNoti()));
    ASSERT_NE(station->IconBackground(), nullptr);
    ASSERT_TRUE(station->IconBackground()->sprite);
    EXPECT_EQ(station->IconBackground()->sprite->name, "IconBackgroundUnlocked");
    EXPECT_EQ(manager->GetStage()->AvailableProductCount(), products + 1);
    // The unlock reaches the crafting station at once, but the station stays hidden until its box
    // is tapped.
    EXPECT_TRUE(station->CraftingStationList()[0]->IsUnlocked());
    EXPECT_FALSE(station->CraftingStationList()[0]->IsAvailable()) << "its box is still closed";

    engine::LogCapture capture;
    station->Unlock();
    EXPECT_EQ(station->Level(), 1) << "a second unlock changes nothing";
    EXPECT_EQ(manager->GetStage()->AvailableProductCount(), products + 1) << "the product is not listed twice";
}

TEST_F(UpgradeStationTest, TheNoticesFollowTheBalanceAcrossThePrice) {
    SaveLevel("coffee", 3);
    InGameManager* manager = Enter();
    UpgradeStation* coffee = Station("coffee");
    UpgradeStation* croissant = Station("croissant");
    const double levelUp = coffee->GetLevelUpPrice();
    const double unlock = croissant->ProductData()->UnlockPrice();
    // The prices must lie in this order for the rows below to work: a balance equal to the
    // level-up price has to be too small for the unlock.
    ASSERT_GT(levelUp, 1);
    ASSERT_GT(unlock, levelUp);
    struct Step {
        double balance;
        bool levelUpNoti;
        bool addNoti;
    };
    // The balance climbs past both prices and then falls back. This shows that a notice appears at
    // exactly its price and goes away again one coin below it.
    for (const Step& step : {Step{levelUp - 1, false, false}, Step{levelUp, true, false}, Step{unlock, true, true},
                             Step{unlock - 1, true, false}, Step{0, false, false}}) {
        SCOPED_TRACE(step.balance);
        // Spending all coins first makes the next line set the balance exactly, whatever the row
        // before left behind.
        manager->PayCoin(manager->CoinAmount());
        manager->IncreaseCoin(step.balance);
        EXPECT_EQ(Active(coffee->LevelUpNoti()), step.levelUpNoti);
        EXPECT_FALSE(Active(coffee->AddNoti())) << "an unlocked station never offers the unlock";
        EXPECT_EQ(Active(croissant->AddNoti()), step.addNoti);
        EXPECT_FALSE(Active(croissant->LevelUpNoti()));
    }
    // At the target level the balance no longer matters, so a very large one must still bring up
    // no notice.
    SaveLevel("coffee", 30);
    manager = Enter();
    manager->IncreaseCoin(1e12);
    EXPECT_FALSE(Active(Station("coffee")->LevelUpNoti())) << "nothing to offer at the maximum";
    EXPECT_FALSE(Active(Station("coffee")->AddNoti()));
}

TEST_F(UpgradeStationTest, ATapOpensClosesAndMovesTheBubble) {
    SaveLevel("coffee", 1);
    Enter();
    UpgradeStation* coffee = Station("coffee");
    UpgradeStation* croissant = Station("croissant");
    engine::GameObject* owner = engine::GameObject::Create("Bubble");
    UpgradeStation* bound = nullptr;
    int marks = 0;
    // The four callbacks play the bubble: they tell which station it is open on, close it, open it
    // on a station, and count a mark.
    StructureLinks::SetUpgradeBubble(*owner->AddComponent<engine::SpriteRenderer>(),
                                     {[&] { return bound; }, [&] { bound = nullptr; },
                                      [&](UpgradeStation& station) { bound = &station; }, [&] { ++marks; }});
    struct Tap {
        const char* what;
        ITouchable* station;
        UpgradeStation* bound;
        int marks;
    };
    // The rows share one bubble and the marks add up. Moving and closing add one each, while
    // opening from the closed state adds none, so the last row stays at 2.
    for (const Tap& tap :
         {Tap{"a tap opens it", coffee, coffee, 0},
          Tap{"a tap on another station moves it, marked", croissant, croissant, 1},
          Tap{"a tap on its station closes it, marked", croissant, nullptr, 2},
          Tap{"a crafting station's tap is its station's", coffee->CraftingStationList()[0], coffee, 2}}) {
        SCOPED_TRACE(tap.what);
        tap.station->OnTouch();
        EXPECT_EQ(bound, tap.bound);
        EXPECT_EQ(marks, tap.marks);
    }
    // The bubble is still bound to coffee when its object is destroyed. A tap that still used the
    // callbacks would close it and leave null, so an unchanged binding shows that they were not
    // called.
    engine::GameObject::DestroyImmediate(owner);
    coffee->OnTouch();
    EXPECT_EQ(bound, coffee) << "a bubble that is gone is not asked";
}

} // namespace
