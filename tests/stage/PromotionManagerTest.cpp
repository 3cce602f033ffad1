/*
 * Runs PromotionManager through a promotion and the cool-down after it, moving the game clock by
 * hand. Constructing a manager restores its state from the save, SetPromotion saves the key and
 * the end date and starts a wait, and that wait or StopPromotion ends the promotion. The end date
 * is saved per stage, while the promoted product has one key shared by all stages. A wait must end
 * with its manager or with the lifetime token, or it would change a promotion that came later.
 */
#include "stage/PromotionManager.h"

#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/TableContainer.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Two stages, so that their end dates are saved under different keys.
constexpr const char* kStage = "STAGE001001";
constexpr const char* kOtherStage = "STAGE001002";

class PromotionManagerTest : public testing_support::GameFixture {
protected:
    // These cases never load the main scene, so the tables that hold both durations have to be
    // loaded here.
    void SetUp() override {
        GameFixture::SetUp();
        LoadTables();
    }
    // Needed again after each engine restart, before a duration is read or a manager is made.
    static void LoadTables() { ASSERT_TRUE(Table::TableContainer::This().Initialize()); }
    // In seconds, like the wait time. The cases calculate with the table's values, so they hold
    // when the tables are rebalanced.
    static double PromotionTime() { return Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionTime); }
    static double WaitTime() { return Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionWaitTime); }
    static std::string EndKey(const char* stage) { return Const::Save::InGame::GetPromotionEndDateKey(stage); }
    static engine::DateTime Now() { return engine::Clock::Now(); }
    // The constructor reads the save, so anything to be restored has to be written before this
    // call.
    std::unique_ptr<PromotionManager> Make(const char* stage = kStage) {
        return std::make_unique<PromotionManager>(stage, lifetime.Token());
    }

    // Stands in for the life of the stage manager. Managers made here share its token, so
    // cancelling it stops their waits.
    engine::CancellationSource lifetime;
};

TEST_F(PromotionManagerTest, TheTablesGiveAPromotionAndACoolDown) {
    // The cases below rest on these; a table without them would make every promotion end at once.
    EXPECT_GT(PromotionTime(), 1);
    EXPECT_GT(WaitTime(), 1);
}

// None, running, cool-down, none: each step as the shop screen sees it and as the save holds it.
TEST_F(PromotionManagerTest, APromotionRunsItsTimeThenCoolsDown) {
    std::unique_ptr<PromotionManager> promotion = Make();
    EXPECT_FALSE(promotion->HasPromotion());
    EXPECT_FALSE(promotion->IsWaitAvailable());
    EXPECT_EQ(promotion->GetPromotionRemainTime(), engine::TimeSpan::Zero());
    EXPECT_EQ(promotion->GetWaitRemainTime(), engine::TimeSpan::Zero());

    // The clock moves only with the steps, so the end date can be compared exactly with this time.
    const engine::DateTime start = Now();
    promotion->SetPromotion("coffee");
    EXPECT_TRUE(promotion->HasPromotion());
    EXPECT_TRUE(promotion->IsPromotion("coffee"));
    EXPECT_FALSE(promotion->IsPromotion("croissant"));
    EXPECT_FALSE(promotion->IsWaitAvailable()) << "no cool-down while it runs";
    EXPECT_EQ(promotion->PromotionEndDate(), start.AddSeconds(PromotionTime()));
    EXPECT_EQ(SaveManager::GetString(Const::Save::InGame::PromotionKey), "coffee");
    const std::optional<engine::DateTime> savedEnd = SaveManager::GetDateTime(EndKey(kStage));
    ASSERT_TRUE(savedEnd.has_value());
    EXPECT_EQ(*savedEnd, start.AddSeconds(PromotionTime())) << "whole seconds survive the date text";

    promotion->SetPromotion("croissant");
    EXPECT_EQ(promotion->PromotionKey(), "coffee") << "a running promotion is not replaced";
    EXPECT_EQ(promotion->PromotionEndDate(), start.AddSeconds(PromotionTime())) << "nor extended";

    StepSeconds(PromotionTime() - 1);
    EXPECT_TRUE(promotion->HasPromotion());
    EXPECT_NEAR(promotion->GetPromotionRemainTime().TotalSeconds(), 1, 0.05);

    // Passes the end by about 0.1 s. The cool-down counts from the promotion's end, so nearly all
    // of the wait time is left and a tolerance of 0.2 covers the overshoot.
    StepSeconds(1.1);
    EXPECT_FALSE(promotion->HasPromotion()) << "the wait ends it";
    EXPECT_TRUE(promotion->IsWaitAvailable());
    EXPECT_NEAR(promotion->GetWaitRemainTime().TotalSeconds(), WaitTime(), 0.2);
    EXPECT_EQ(SaveManager::GetString(Const::Save::InGame::PromotionKey), "");
    promotion->SetPromotion("croissant");
    EXPECT_EQ(promotion->PromotionKey(), "croissant") << "the manager leaves the cool-down to the shop screen";
}

// The first wait would be due PromotionTime after the first start. The steps add up to 10 +
// PromotionTime - 5, which is 5 s past that moment but still 5 s before the second promotion's own
// end, so only a leftover wait could have ended it.
TEST_F(PromotionManagerTest, StoppingByHandCancelsTheWait) {
    std::unique_ptr<PromotionManager> promotion = Make();
    promotion->SetPromotion("coffee");
    StepSeconds(10);
    promotion->StopPromotion();
    const engine::DateTime coolDownEnd = promotion->NextAvailableDate();
    EXPECT_FALSE(promotion->HasPromotion());

    // A second promotion started after the stop must run its whole time: the first wait would end it early.
    promotion->SetPromotion("croissant");
    StepSeconds(PromotionTime() - 5);
    EXPECT_TRUE(promotion->IsPromotion("croissant")) << "the stopped promotion's wait must not end this one";
    EXPECT_LE(coolDownEnd, Now().AddSeconds(WaitTime()));
}

// What the save holds before a stage entry, and what the new manager should make of it.
struct RestoreCase {
    const char* what;
    // Positive lies in the future, so the promotion still runs; negative means it has already
    // ended.
    std::optional<double> endFromNow; // seconds; none: no saved end date
    const char* savedKey;
    bool running;
    double coolDownLeft; // seconds; 0: none
};

// The cool-down has no saved date of its own but follows from the end date: a promotion that ended
// 10 s ago has WaitTime - 10 left, and one that ended WaitTime + 100 ago has none. A saved key
// without an end date is no promotion.
TEST_F(PromotionManagerTest, AStageEntryRestoresTheSavedPromotionOrCoolDown) {
    const std::vector<RestoreCase> cases{
        {"nothing saved", std::nullopt, "coffee", false, 0},
        {"a promotion with a minute left", 60, "coffee", true, 0},
        {"a promotion that ended 10 s ago", -10, "coffee", false, WaitTime() - 10},
        {"a cool-down over long ago", -(WaitTime() + 100), "coffee", false, 0},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the date left by the row before, since the rows without one rely on its absence.
        SaveManager::DeleteKey(EndKey(kStage));
        SaveManager::SetString(Const::Save::InGame::PromotionKey, c.savedKey);
        const engine::DateTime now = Now();
        if (c.endFromNow) {
            SaveManager::SetDateTime(EndKey(kStage), now.AddSeconds(*c.endFromNow));
        }
        std::unique_ptr<PromotionManager> promotion = Make();
        EXPECT_EQ(promotion->HasPromotion(), c.running);
        // When nothing runs the manager's key must be empty, even though the save named a product.
        EXPECT_EQ(promotion->PromotionKey(), c.running ? c.savedKey : "");
        if (c.running) {
            EXPECT_EQ(promotion->PromotionEndDate(), now.AddSeconds(*c.endFromNow));
        }
        EXPECT_EQ(promotion->IsWaitAvailable(), c.coolDownLeft > 0);
        EXPECT_NEAR(promotion->GetWaitRemainTime().TotalSeconds(), c.coolDownLeft, 0.01);
    }
}

// A date that cannot be parsed is treated like a missing one, so neither a promotion nor a
// cool-down starts and the entry does not fail.
TEST_F(PromotionManagerTest, AnUnreadableSavedEndDateIsNoPromotion) {
    SaveManager::SetString(EndKey(kStage), "next tuesday");
    SaveManager::SetString(Const::Save::InGame::PromotionKey, "coffee");
    engine::LogCapture capture;
    std::unique_ptr<PromotionManager> promotion = Make();
    EXPECT_FALSE(promotion->HasPromotion());
    EXPECT_FALSE(promotion->IsWaitAvailable());
    EXPECT_GT(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0u)
        << "the broken text is named in the log";
}

// Killed mid-promotion: the next run resumes the same promotion with the time it had left, and its wait still ends
// it; the cool-down then also survives a restart.
TEST_F(PromotionManagerTest, APromotionAndItsCoolDownSurviveARestart) {
    std::unique_ptr<PromotionManager> promotion = Make();
    promotion->SetPromotion("coffee");
    const engine::DateTime end = promotion->PromotionEndDate();
    StepSeconds(30);
    // The manager and its pending wait have to be gone before the engine they run on is restarted.
    promotion.reset();
    ASSERT_TRUE(RestartEngine());
    LoadTables();

    promotion = Make();
    EXPECT_TRUE(promotion->IsPromotion("coffee"));
    // The save holds the end date and not the remaining time, so a restart cannot lengthen the
    // promotion.
    EXPECT_EQ(promotion->PromotionEndDate(), end);
    EXPECT_NEAR(promotion->GetPromotionRemainTime().TotalSeconds(), PromotionTime() - 30, 0.05);
    StepSeconds(PromotionTime() - 30 + 0.5);
    EXPECT_FALSE(promotion->HasPromotion()) << "the restored wait ends the promotion";
    EXPECT_TRUE(promotion->IsWaitAvailable());

    promotion.reset();
    ASSERT_TRUE(RestartEngine());
    LoadTables();
    promotion = Make();
    EXPECT_FALSE(promotion->HasPromotion());
    EXPECT_TRUE(promotion->IsWaitAvailable()) << "the cool-down comes back";
    // The promotion ended about 0.5 s before the second restart; the wider tolerance allows for
    // frames run around it.
    EXPECT_NEAR(promotion->GetWaitRemainTime().TotalSeconds(), WaitTime() - 0.5, 1.0);
}

// The next stage's manager replaces this one while a promotion runs: the old wait must neither end the new
// stage's promotion nor write the old stage's end date afterwards.
TEST_F(PromotionManagerTest, ADroppedManagersWaitTouchesNoLaterPromotion) {
    std::unique_ptr<PromotionManager> first = Make(kStage);
    first->SetPromotion("coffee");
    const std::optional<engine::DateTime> firstEnd = SaveManager::GetDateTime(EndKey(kStage));
    // Half the time here and half plus one second below bring the old wait past its due moment,
    // while the new promotion has run for only about half of its own time.
    StepSeconds(PromotionTime() / 2);
    first.reset();

    // The shared key still says "coffee" in the save, but this stage has no end date, so the
    // product is not taken over.
    std::unique_ptr<PromotionManager> next = Make(kOtherStage);
    EXPECT_FALSE(next->HasPromotion()) << "the next stage has no promotion of its own";
    next->SetPromotion("tea");
    StepSeconds(PromotionTime() / 2 + 1);
    EXPECT_TRUE(next->IsPromotion("tea"));
    EXPECT_EQ(SaveManager::GetString(Const::Save::InGame::PromotionKey), "tea");
    EXPECT_EQ(SaveManager::GetDateTime(EndKey(kStage)), firstEnd) << "the old stage's end date stays as it was";
}

// Once the token is cancelled nothing ends the promotion: HasPromotion stays true past the end
// date because the wait, not a look at the clock, clears it. The save stays untouched too, so a
// later manager can restore from it.
TEST_F(PromotionManagerTest, TheStageManagersEndStopsTheWait) {
    std::unique_ptr<PromotionManager> promotion = Make();
    promotion->SetPromotion("coffee");
    lifetime.Cancel();
    StepSeconds(PromotionTime() + 1);
    EXPECT_TRUE(promotion->HasPromotion()) << "no wait runs past its stage manager";
    EXPECT_EQ(SaveManager::GetString(Const::Save::InGame::PromotionKey), "coffee");
}

} // namespace
