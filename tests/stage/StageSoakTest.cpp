// A long headless play on the shipped content at a high time scale with the fixture's seeded random source: the
// player opens every box, unlocks and levels what the balance allows, buys the shop upgrades it can afford and
// moves on to the next stage when every station reaches the target. Throughout: the balance falls only by the
// player's payments (and starts again at a new stage), every customer who comes in leaves, and the pools and job
// lists stay bounded. Twenty simulated minutes in the normal run; eight hours under `scripts/test --long`, which
// also prints the peak resident memory at 1, 4 and 8 hours.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/StageProductData.h"
#include "foundation/data/StageUpgradeData.h"
#include "foundation/resources/PoolType.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/StagePlayReport.h"
#include "stage/StageUpgradeManager.h"
#include "stage/characters/CustomerBase.h"
#include "stage/effects/PoolManager.h"
#include "stage/jobs/JobController.h"
#include "stage/map/StageMap.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kTimeScale = 8;
constexpr double kFrame = 1.0 / 60.0;
// A visit takes about a minute of game time; on a stage whose one employee takes every order, makes and serves,
// a busy hour can stretch it to a few minutes. Ten is a customer stuck in the shop.
constexpr double kLongestVisitSeconds = 600;
// Far above what a stage holds (one customer per chair plus the queues, a few effects); a leak passes it.
constexpr int kPoolBound = 200;
constexpr std::size_t kJobBound = 200;

double SimulatedHours() {
    const char* longMode = std::getenv("TINDLEBY_LONG");
    return longMode != nullptr && std::string(longMode) == "1" ? 8.0 : 20.0 / 60.0;
}

// The process's peak resident memory in kB (VmHWM), 0 when it cannot be read.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

class StageSoakTest : public testing_support::GameFixture {
protected:
    // The player's purchases are the only falls of the balance the watch allows.
    void Pay(double price) {
        paying = true;
        manager->PayCoin(price);
        paying = false;
    }

    void Buy() {
        for (UnlockBox* box : engine::SceneManager::FindObjectsOfType<UnlockBox>()) {
            if (box->HasUnlockAction()) {
                box->OnTouch();
            }
        }
        for (UpgradeStation* station : manager->GetStage()->Map()->UpgradeStations()) {
            const Dataset::StageProductData* product = station->ProductData();
            if (!station->IsUnlocked() && product != nullptr && manager->CanPayCoin(product->UnlockPrice())) {
                Pay(product->UnlockPrice());
                station->Unlock();
            }
            while (station->IsUnlocked() && !station->IsMaxLevel() && manager->CanPayCoin(station->GetLevelUpPrice())) {
                Pay(station->GetLevelUpPrice());
                station->LevelUp();
            }
        }
        const std::vector<Dataset::StageUpgradeData>& upgrades = manager->StageData()->upgradeDatas;
        for (std::size_t i = 0; i < upgrades.size(); ++i) {
            const std::vector<int>& bought = manager->Upgrader().UpgradeIndexList();
            if (std::find(bought.begin(), bought.end(), static_cast<int>(i)) == bought.end() &&
                manager->CanPayCoin(upgrades[i].Price())) {
                Pay(upgrades[i].Price());
                manager->Upgrader().Upgrade(upgrades[i]);
            }
        }
    }

    bool AllAtTarget() const {
        for (UpgradeStation* station : manager->GetStage()->Map()->UpgradeStations()) {
            if (!station->IsMaxLevel()) {
                return false;
            }
        }
        return true;
    }

    InGameManager* manager = nullptr;
    bool paying = false;
    bool changingStage = false;
};

TEST_F(StageSoakTest, HoursOfPlayOverSeveralStagesStayBounded) {
    LoadMain();
    manager = InGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->StageData(), nullptr);
    engine::Time::SetTimeScale(kTimeScale);

    double last = manager->CoinAmount();
    int unexplainedFalls = 0;
    manager->OnChangedCoin().Add([&] {
        if (manager->CoinAmount() < last && !paying && !changingStage) {
            ++unexplainedFalls;
        }
        last = manager->CoinAmount();
    });
    StagePlayReport report;
    std::set<std::string> stagesPlayed{manager->StageData()->key};
    int maxPooled = 0;
    std::size_t maxJobs = 0;
    double longestStay = 0;
    const double hours = SimulatedHours();
    const double end = engine::Time::ScaledTime() + hours * 3600;
    double nextMinute = engine::Time::ScaledTime() + 60;
    double nextRssHour = 1;
    while (engine::Time::ScaledTime() < end && !HasFailure()) {
        Step(1, kFrame);
        report.OnFrame();
        longestStay = std::max(longestStay, report.LongestStay());
        if (report.LongestStay() > kLongestVisitSeconds) {
            const CustomerBase* stuck = report.LongestStaying();
            FAIL() << "a customer stuck in the shop on " << manager->StageData()->key << " at cell " << stuck->Cell().x
                   << "," << stuck->Cell().y << ": ordered " << stuck->IsOrdered() << ", waiting for an employee "
                   << stuck->IsWaitingEmployee() << ", seated " << stuck->HasChair() << ", products ordered "
                   << stuck->OrderDataByKey().size() << ", open jobs "
                   << manager->GetJobController().AvailableJobList().size() << ", waiting jobs "
                   << manager->GetJobController().WaitingAddJobCount() << ", employees busy "
                   << StagePlayReport::BusyEmployees(*manager) << "/" << StagePlayReport::ShownEmployees(*manager);
        }
        const PoolManager* pool = manager->GetStage()->Pool();
        for (PoolType type : {PoolType::Customer, PoolType::SpecialCustomer, PoolType::PayEffect,
                              PoolType::ReceiveProduct, PoolType::ExplosionLevelUp}) {
            maxPooled = std::max(maxPooled, pool != nullptr ? pool->CreatedCount(type) : 0);
        }
        const JobController& jobs = manager->GetJobController();
        maxJobs = std::max({maxJobs, jobs.AvailableJobList().size(), jobs.WaitingAddJobCount()});
        ASSERT_LE(maxPooled, kPoolBound) << "a pool keeps growing on " << manager->StageData()->key;
        ASSERT_LE(maxJobs, kJobBound) << "a job list keeps growing on " << manager->StageData()->key;
        if (engine::Time::ScaledTime() >= nextMinute) {
            nextMinute += 60;
            Buy();
            if (AllAtTarget()) {
                changingStage = true;
                ASSERT_TRUE(manager->CompleteStage()) << manager->StageData()->key;
                changingStage = false;
                stagesPlayed.insert(manager->StageData()->key);
            }
        }
        if (engine::Time::ScaledTime() >= nextRssHour * 3600) {
            std::printf("soak: peak RSS %ld kB after %.0f h (stage %s, %d served)\n", PeakRssKb(), nextRssHour,
                        manager->StageData()->key.c_str(), report.Served());
            nextRssHour = nextRssHour < 4 ? nextRssHour * 2 : nextRssHour + 4;
        }
    }
    EXPECT_EQ(unexplainedFalls, 0) << "the balance fell without a payment";
    EXPECT_GT(report.Served(), 0);
    if (hours >= 1) {
        EXPECT_GE(stagesPlayed.size(), 2u) << "hours of play complete a stage";
    }
    std::printf("soak: %.2f h simulated, stages played %zu (last %s), %d served, longest visit %.0f s, largest pool "
                "%d, most jobs %zu, peak RSS %ld kB\n",
                hours, stagesPlayed.size(), manager->StageData()->key.c_str(), report.Served(), longestStay, maxPooled,
                maxJobs, PeakRssKb());
}

} // namespace
