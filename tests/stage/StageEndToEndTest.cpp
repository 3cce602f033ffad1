// The first stage played as a player would, from a fresh data folder, on the shipped content with the fixture's
// seeded random source: ten simulated minutes of customers arriving, ordering and paying; every station levelled
// to the target (as the upgrade bubble does, paying each level), which completes the stage and loads the next;
// and a restart that keeps the balance, the levels and the bought upgrades.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/text/CultureInfo.h"
#include "engine/time/Time.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/StageProductData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/DataUtil.h"
#include "foundation/util/Observer.h"
#include "game/GameFixture.h"
#include "game/root/Registration.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/StagePlayReport.h"
#include "stage/StageUpgradeManager.h"
#include "stage/characters/CustomerBase.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/JobState.h"
#include "stage/map/StageMap.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kFirstStage = "STAGE001001";
constexpr int kFramesPerSecond = 60;
// A visit on stage 1 takes well under a minute; one three times as long is a customer stuck in the shop.
constexpr double kLongestVisitSeconds = 180;

// Every change of the balance, split into payments (rises) and spending (falls).
struct BalanceWatch {
    double last = 0;
    double paid = 0;
    double spent = 0;
    int payments = 0;

    void Watch(InGameManager& manager) {
        last = manager.CoinAmount();
        manager.OnChangedCoin().Add([this, &manager] {
            const double delta = manager.CoinAmount() - last;
            if (delta > 0) {
                paid += delta;
                ++payments;
            } else {
                spent -= delta;
            }
            last = manager.CoinAmount();
        });
    }
};

class StageEndToEndTest : public testing_support::GameFixture {
protected:
    InGameManager* Enter() {
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        EXPECT_NE(manager != nullptr ? manager->StageData() : nullptr, nullptr) << "the first stage was not entered";
        return manager != nullptr && manager->StageData() != nullptr ? manager : nullptr;
    }

    static std::vector<UpgradeStation*> Stations(InGameManager& manager) {
        return manager.GetStage()->Map()->UpgradeStations();
    }

    // What a player taps: a locked station whose unlock price the balance holds, paid and unlocked.
    static int UnlockAffordable(InGameManager& manager) {
        int unlocked = 0;
        for (UpgradeStation* station : Stations(manager)) {
            const Dataset::StageProductData* product = station->ProductData();
            if (!station->IsUnlocked() && product != nullptr && manager.CanPayCoin(product->UnlockPrice())) {
                manager.PayCoin(product->UnlockPrice());
                station->Unlock();
                ++unlocked;
            }
        }
        return unlocked;
    }

    // The player taps every unlock box in sight (a bought station's crafting station, a bought table or employee).
    static void OpenUnlockBoxes() {
        for (UnlockBox* box : engine::SceneManager::FindObjectsOfType<UnlockBox>()) {
            if (box->HasUnlockAction()) {
                box->OnTouch();
            }
        }
    }

    // The upgrade bubble held down: each level paid at its price, up to the stage's target.
    static void LevelToTarget(InGameManager& manager, UpgradeStation& station) {
        while (!station.IsMaxLevel()) {
            const double price = station.GetLevelUpPrice();
            ASSERT_TRUE(manager.CanPayCoin(price)) << station.ProductKey() << " level " << station.Level();
            manager.PayCoin(price);
            ASSERT_TRUE(station.LevelUp()) << station.ProductKey();
        }
    }

    static std::map<std::string, int> Levels(InGameManager& manager) {
        std::map<std::string, int> levels;
        for (UpgradeStation* station : Stations(manager)) {
            levels[station->ProductKey()] = station->Level();
        }
        return levels;
    }

    // Every open job belongs to a customer who is still in the shop, waiting for it.
    static void ExpectEveryJobOwned(InGameManager& manager, const char* when) {
        for (const auto& job : manager.GetJobController().AvailableJobList()) {
            const CustomerBase* customer = job->OrderedCustomer();
            EXPECT_TRUE(customer != nullptr && customer->GetGameObject()->ActiveInHierarchy())
                << when << ": a job of a customer who has left";
        }
    }

    // Steps the frames, reporting, and checks that no customer stays in the shop for good.
    void Play(StagePlayReport& report, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds * kFramesPerSecond));
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            if (frame % kFramesPerSecond == 0) {
                OpenUnlockBoxes();
            }
            report.OnFrame();
            if (report.LongestStay() > kLongestVisitSeconds) {
                FAIL() << "a customer has been in the shop for " << report.LongestStay() << " s at "
                       << engine::Time::ScaledTime() << " s";
            }
        }
    }
};

// Ten simulated minutes from a fresh install: customers come, are served and pay; the balance grows by exactly
// what they paid (nothing else writes it), one payment per delivery; every customer who came in leaves, and no
// job is left without its customer.
TEST_F(StageEndToEndTest, TenMinutesFromAFreshInstallServeCustomersWhoAllLeave) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->StageData()->key, kFirstStage);
    ASSERT_GE(UnlockAffordable(*manager), 1) << "the first product costs nothing to open";
    BalanceWatch balance;
    balance.Watch(*manager);
    const double start = manager->CoinAmount();
    const float deliveriesBefore = Observer::GetValue(ObserveType::ReceiveProductCount);
    StagePlayReport report;

    Play(report, 600);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(report.Served(), 10) << "customers arrive steadily and are served";
    EXPECT_GT(balance.paid, 0);
    EXPECT_EQ(balance.spent, 0) << "nothing was bought";
    EXPECT_NEAR(manager->CoinAmount(), start + balance.paid, 1e-9 * (start + balance.paid));
    EXPECT_EQ(balance.payments,
              static_cast<int>(Observer::GetValue(ObserveType::ReceiveProductCount) - deliveriesBefore))
        << "one payment per delivery";
    EXPECT_EQ(SaveManager::GetString(Const::Save::InGame::CoinAmount),
              Utils::DataUtil::ToCoinString(manager->CoinAmount(), engine::CultureInfo::Invariant()))
        << "the balance is saved at every payment";
    ExpectEveryJobOwned(*manager, "after ten minutes");
}

// Levelling every station to the stage's target, paying each level as the bubble does, completes the stage; the
// chapter screen's collection then enters the next stage, which runs.
TEST_F(StageEndToEndTest, LevellingEveryStationToTheTargetCompletesTheStageAndTheNextLoads) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    // The earnings of a long play, given at once.
    manager->IncreaseCoin(1e30);
    UnlockAffordable(*manager);
    for (UpgradeStation* station : Stations(*manager)) {
        ASSERT_TRUE(station->IsUnlocked()) << station->ProductKey();
        LevelToTarget(*manager, *station);
        EXPECT_EQ(station->Level(), manager->StageData()->completeUpgradeValue);
        EXPECT_FALSE(station->LevelUp()) << "a held button cannot pass the target";
    }
    EXPECT_FLOAT_EQ(manager->GetCompleteRate(), 1.0f);

    ASSERT_TRUE(manager->CompleteStage());
    ASSERT_NE(manager->StageData(), nullptr);
    EXPECT_EQ(manager->StageData()->key, "STAGE001002");
    EXPECT_EQ(SaveManager::GetString(Const::Save::LastCompletedStageKey), "STAGE001002");
    Step();
    ASSERT_NE(manager->GetStage()->Map(), nullptr);
    EXPECT_LT(manager->GetCompleteRate(), 1.0f) << "the new stage starts from its own levels";
    StagePlayReport report;
    UnlockAffordable(*manager);
    Play(report, 60);
}

// A restart after play (the store is written through at every change, so it is what a killed process leaves)
// finds the balance to its stored precision, the station levels and the bought upgrades.
TEST_F(StageEndToEndTest, ARestartKeepsTheBalanceLevelsAndUpgrades) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    UnlockAffordable(*manager);
    StagePlayReport report;
    Play(report, 120);
    manager->IncreaseCoin(123456.789);
    UnlockAffordable(*manager);
    for (UpgradeStation* station : Stations(*manager)) {
        for (int i = 0; i < 3 && station->IsUnlocked() && !station->IsMaxLevel(); ++i) {
            manager->PayCoin(station->GetLevelUpPrice());
            station->LevelUp();
        }
    }
    const std::vector<Dataset::StageUpgradeData>& upgrades = manager->StageData()->upgradeDatas;
    ASSERT_GE(upgrades.size(), 2u);
    manager->Upgrader().Upgrade(upgrades[0]);
    manager->Upgrader().Upgrade(upgrades[1]);
    Play(report, 30);
    const double balance = manager->CoinAmount();
    const std::map<std::string, int> levels = Levels(*manager);
    const std::vector<int> bought = manager->Upgrader().UpgradeIndexList();
    ASSERT_EQ(bought.size(), 2u);

    ASSERT_TRUE(RestartEngine());
    Core::RegisterAll();
    manager = Enter();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->StageData()->key, kFirstStage);
    const double stored = Utils::DataUtil::ToCoinValue(
        Utils::DataUtil::ToCoinString(balance, engine::CultureInfo::Invariant()), engine::CultureInfo::Invariant());
    EXPECT_DOUBLE_EQ(manager->CoinAmount(), stored) << "the balance to the precision of its text";
    EXPECT_NEAR(manager->CoinAmount(), balance, balance * 1e-2);
    EXPECT_EQ(Levels(*manager), levels);
    EXPECT_EQ(manager->Upgrader().UpgradeIndexList(), bought);
    Play(report, 30);
}

} // namespace
