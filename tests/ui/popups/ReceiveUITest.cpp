/*
 * Shows the reward reveal and follows it from opening through the character's reward animation to
 * its closing. Show binds the rewards to a fixed set of cells, blocks touches when focus is asked
 * for, and later calls back once when the reveal has closed. A reveal that is already open is
 * bound again by another Show, so animation ends and callbacks of the earlier show must not be
 * mixed up with the new one. Tests wait on the animator state, the light mask or the screen state
 * instead of fixed times where they can.
 */
#include "ui/popups/ReceiveUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/data/TableContainer.h"
#include "support/Gestures.h"
#include "ui/framework/ScreenFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonRewardItem.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Dataset::RewardData;
using Dataset::RewardType;
using UI::ReceiveUI;
using UI::UIState;

// The amounts rise by ten, so Gems(3) gives 10, 20 and 30 and a test can tell which reward landed
// in which cell.
std::vector<RewardData> Gems(int count) {
    std::vector<RewardData> rewards;
    for (int i = 0; i < count; ++i) {
        rewards.push_back({"gem", 10 * (i + 1), RewardType::Currency});
    }
    return rewards;
}

class ReceiveUITest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
    }
    // A slot without a cell counts as not shown, so the result can be compared with the number of
    // rewards without checking the slots first.
    static int ShownCells(const ReceiveUI* reveal) {
        int shown = 0;
        for (const auto& cell : reveal->CommonRewardItems()) {
            shown += cell && cell->GetGameObject()->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    engine::GameObject* Part(const char* below) const {
        return testing_support::FindByPath(PathOf("Popup", "ReceiveUI", below));
    }
};

TEST_F(ReceiveUITest, MoreRewardsThanCellsShowsEveryCellAndCountsThemAll) {
    ReceiveUI* reveal = ReceiveUI::Show({0, 0, 0}, true, Gems(7));
    ASSERT_NE(reveal, nullptr);
    ASSERT_EQ(reveal->CommonRewardItems().size(), 6u) << "the template holds six slots";
    EXPECT_EQ(ShownCells(reveal), 6);
    EXPECT_EQ(reveal->RewardDatas().size(), 7u);
    // The six cells take the first six rewards, 10 to 60. The seventh, 70, has no cell but stays
    // in the reward list and in the count given to the animator.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(reveal->CommonRewardItems()[i]->Reward().amount, static_cast<int>(10 * (i + 1))) << "cell " << i;
    }
    // The count is read only once the animator has entered a state tagged "receive", when the
    // character's reward animation is running.
    ASSERT_TRUE(StepUntil([&] { return reveal->NibbetGroup()->GetCurrentAnimatorStateInfo(0).IsTag("receive"); }, 60));
    EXPECT_EQ(reveal->NibbetGroup()->GetInteger("receiveCount"), 7);
}

TEST_F(ReceiveUITest, FewerRewardsHideTheSpareCells) {
    ReceiveUI* reveal = ReceiveUI::Show({0, 0, 0}, true, Gems(2));
    EXPECT_EQ(ShownCells(reveal), 2);
    // The return value is not needed: the second call binds the same reveal, so the first pointer
    // shows the new state, with one of the two cells hidden again.
    ReceiveUI::Show({0, 0, 0}, true, RewardData{"coin", 500, RewardType::Currency});
    EXPECT_EQ(ShownCells(reveal), 1) << "the same reveal, bound again";
    EXPECT_EQ(reveal->CommonRewardItems()[0]->Reward().key, "coin");
}

TEST_F(ReceiveUITest, ShowsThenPlaysTheRewardThenClosesAndCallsBackOnce) {
    int called = 0;
    ReceiveUI* reveal = ReceiveUI::Show({0, 0, 0}, true, Gems(3), [&] { ++called; });
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(Part(":lightMask")->ActiveSelf()) << "the light waits for the show to end";
    EXPECT_TRUE(Part(":BtnBlocker")->ActiveSelf()) << "with focus the blocker is shown";
    EXPECT_FALSE(manager->CanRayTouch());
    ASSERT_TRUE(StepUntil([&] { return Part(":lightMask")->ActiveSelf(); }, 60));
    EXPECT_EQ(reveal->State(), UIState::Shown);
    ASSERT_TRUE(StepUntil([&] { return reveal->State() == UIState::Closed; }, 300))
        << "the reveal closes itself after the character's animation";
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(manager->CanRayTouch());
    // A further 120 steps after closing give a late animation end the chance to call back a second
    // time.
    Step(120);
    EXPECT_EQ(called, 1);
}

TEST_F(ReceiveUITest, ABlockerTapClosesTheRevealEarly) {
    int called = 0;
    ReceiveUI* reveal = ReceiveUI::Show({0, 0, 0}, true, Gems(1), [&] { ++called; });
    // The tap comes 30 steps in, long before the reveal would close by itself, so the closing
    // below is caused by the touch on the blocker.
    Step(30);
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, {40, 40});
    Step();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {40, 40});
    Step();
    ASSERT_TRUE(StepUntil([&] { return reveal->State() == UIState::Closed; }, 60));
    EXPECT_EQ(called, 1);
    Step(200);
    EXPECT_EQ(called, 1) << "the character's animation, cut short, closes nothing more";
}

TEST_F(ReceiveUITest, ARevealShownAgainIsNotClosedByTheEarlierAnimation) {
    int firstCalls = 0;
    int secondCalls = 0;
    ReceiveUI* reveal = ReceiveUI::Show({0, 0, 0}, true, Gems(1), [&] { ++firstCalls; });
    // The second show must fall inside the first reward animation, so the test waits for that
    // state and goes 45 steps into it.
    ASSERT_TRUE(StepUntil([&] { return reveal->NibbetGroup()->GetCurrentAnimatorStateInfo(0).IsTag("receive"); }, 60));
    Step(45);
    // A second grant while the first reward animation plays.
    ReceiveUI::Show({0, 0, 0}, true, Gems(2), [&] { ++secondCalls; });
    Step(30);
    EXPECT_EQ(reveal->State(), UIState::Shown) << "the first animation's end closes nothing of the new show";
    // Neither caller has been told anything yet: showing again is not a close, so the first
    // callback stays pending and both run when the reveal finally closes.
    EXPECT_EQ(firstCalls + secondCalls, 0);
    ASSERT_TRUE(StepUntil([&] { return reveal->State() == UIState::Closed; }, 400));
    EXPECT_EQ(firstCalls, 1) << "the first caller hears of the close too";
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(ReceiveUITest, WithoutFocusTheCharacterStandsAtTheScreenPointAndNoBlockerShows) {
    // Without focus the character is placed where the world position appears on screen, which
    // needs a main camera. It therefore has to exist before Show is called.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    ReceiveUI* reveal = ReceiveUI::Show({0, 0, 0}, false, Gems(1));
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(Part(":BtnBlocker")->ActiveSelf());
    auto* character = static_cast<engine::RectTransform*>(reveal->NibbetGroup()->GetTransform());
    // The world origin is the middle of the default camera's view: the middle of the screen.
    EXPECT_NEAR(character->AnchoredPosition().x, 540, 1);
    EXPECT_NEAR(character->AnchoredPosition().y, 960, 1);
}

TEST_F(ReceiveUITest, AFailedShowReturnsNoneAndNeverCallsBack) {
    // The replacement prefab is a bare object without the ReceiveUI component, so Show cannot
    // deliver a reveal. The checks below make sure that such a failure leaves no callback pending
    // and touches not blocked.
    UseContentCopyWith({{"Prefabs/UI/Directing/ReceiveUI.json", R"({"name": "ReceiveUI", "rect": {}})"}});
    int called = 0;
    EXPECT_EQ(ReceiveUI::Show({0, 0, 0}, true, Gems(1), [&] { ++called; }), nullptr);
    Step(60);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(manager->CanRayTouch());
}

} // namespace
