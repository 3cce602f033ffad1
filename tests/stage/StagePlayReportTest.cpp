// The headless run's stage line: one per game-second, with the balance, the customers served and the employees
// busy. A customer counts once, when it goes back to the pool full.

#include "stage/StagePlayReport.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/CustomerBase.h"
#include "stage/effects/PoolManager.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CashDesk.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

class StagePlayReportTest : public testing_support::GameFixture {
protected:
    // Stage 1 with coffee bought, and no customer but the test's.
    InGameManager* Enter() {
        SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey("STAGE001001", "coffee"), 1);
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        if (manager != nullptr && manager->GetStage() != nullptr) {
            manager->GetStage()->StopSpawning();
        }
        return manager;
    }
    // A customer sent to the desk, as the spawn loop sends one.
    static CustomerBase* SendCustomer(InGameManager& manager) {
        StageMap& map = *manager.GetStage()->Map();
        CustomerBase* customer = PoolManager::Current()->GetNormalCustomer(map.EnterPoint());
        if (customer != nullptr) {
            map.CashDesks().front()->OnStartWait(customer);
        }
        return customer;
    }
    // Steps one frame and keeps the report's line, if any.
    void StepReporting(StagePlayReport& report, std::vector<std::string>& lines) {
        Step();
        if (std::optional<std::string> line = report.OnFrame()) {
            lines.push_back(*line);
        }
    }
};

// A whole visit counts one served customer, and only once it has left; the busy count goes up while the
// employee works. A count that missed released customers (or counted them twice) would misreport every run.
TEST_F(StagePlayReportTest, AVisitCountsOneServedCustomerWhenItLeavesFull) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    StagePlayReport report;
    std::vector<std::string> lines;
    StepReporting(report, lines);
    EXPECT_EQ(report.Served(), 0);
    EXPECT_EQ(report.InShop(), 0);
    CustomerBase* customer = SendCustomer(*manager);
    ASSERT_NE(customer, nullptr);
    StepReporting(report, lines);
    EXPECT_EQ(report.InShop(), 1);
    bool sawBusy = false;
    for (int frame = 0; frame < 60 * 120 && customer->GetGameObject()->ActiveSelf(); ++frame) {
        StepReporting(report, lines);
        if (customer->GetGameObject()->ActiveSelf()) {
            EXPECT_EQ(report.Served(), 0) << "served before leaving";
        }
        sawBusy = sawBusy || StagePlayReport::BusyEmployees(*manager) > 0;
    }
    ASSERT_FALSE(customer->GetGameObject()->ActiveSelf()) << "the customer never left";
    EXPECT_EQ(report.Served(), 1);
    EXPECT_EQ(report.InShop(), 0);
    EXPECT_TRUE(sawBusy) << "an employee made and served the order";
    StepReporting(report, lines);
    EXPECT_EQ(report.Served(), 1) << "counted once";

    const std::string last = StagePlayReport::Line(*manager, 12, report.Served());
    EXPECT_EQ(last, fmt::format("[    12s] stage STAGE001001 balance {:.2f} served 1 busy 0/{}", manager->CoinAmount(),
                                StagePlayReport::ShownEmployees(*manager)));
}

// A customer taken back before it has everything (a stage left, a pool emptied) is not served.
TEST_F(StagePlayReportTest, ACustomerGivenBackHungryIsNotServed) {
    InGameManager* manager = Enter();
    ASSERT_NE(manager, nullptr);
    StagePlayReport report;
    std::vector<std::string> lines;
    CustomerBase* customer = SendCustomer(*manager);
    ASSERT_NE(customer, nullptr);
    StepReporting(report, lines);
    EXPECT_EQ(report.InShop(), 1);
    PoolManager::Current()->Release(customer);
    StepReporting(report, lines);
    EXPECT_EQ(report.InShop(), 0);
    EXPECT_EQ(report.Served(), 0);
}

// One line per game-second, each naming the second just begun, however the frames fall.
TEST_F(StagePlayReportTest, OneLinePerGameSecond) {
    ASSERT_NE(Enter(), nullptr);
    StagePlayReport report;
    std::vector<std::string> lines;
    const double start = engine::Time::ScaledTime();
    while (engine::Time::ScaledTime() < start + 5.5) {
        StepReporting(report, lines);
    }
    // Every whole second from the first to the last passed is there once, in order.
    ASSERT_FALSE(lines.empty());
    const int first = std::stoi(lines.front().substr(1));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(std::stoi(lines[i].substr(1)), first + static_cast<int>(i)) << lines[i];
    }
    EXPECT_GE(lines.size(), 5u);
}

} // namespace
