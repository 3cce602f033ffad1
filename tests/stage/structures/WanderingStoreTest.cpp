/*
 * Checks a store stand on a generated map through its animation, its sorting, its notification
 * mark and its reaction to a tap. Each test gets the stand from Store(), which builds a new map,
 * then moves time with StepSeconds or calls the stand directly. The service functions and the
 * popup live in static StructureLinks members, so the tests swap those to choose what the stand
 * sees, and read the result back from the stand.
 */
#include "stage/structures/WanderingStore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "game/GameFixture.h"
#include "stage/map/LayoutFixture.h"
#include "stage/map/StageMap.h"
#include "stage/structures/StructureLinks.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The stand of the small layout, on a map of its own.
class WanderingStoreTest : public testing_support::GameFixture {
protected:
    WanderingStore* Store() {
        map = engine::GameObject::Create("Map")->AddComponent<StageMap>();
        map->Generate(stage_testing::SmallLayout());
        return map->GetWanderingStore();
    }
    void TearDown() override {
        // A failed SetUp skips the test body but still runs TearDown, so the map may never have
        // been made. It is destroyed before the base fixture takes its own state down.
        if (map != nullptr) {
            engine::GameObject::DestroyImmediate(map->GetGameObject());
        }
        GameFixture::TearDown();
    }
    StageMap* map = nullptr;
};

// The steps add up to 7.9, 8.1, 10.1, 15.8 and 16.1 seconds, so the checks fall just before and
// just after the 8 and 16 second marks.
TEST_F(WanderingStoreTest, TheMerchantFirstWorksEightSecondsInAndEveryEightSecondsAfter) {
    WanderingStore* store = Store();
    ASSERT_NE(store, nullptr);
    engine::Animator* animator = store->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    const auto working = [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("Work"); };
    StepSeconds(7.9);
    EXPECT_FALSE(working());
    StepSeconds(0.2);
    EXPECT_TRUE(working());
    StepSeconds(2);
    EXPECT_FALSE(working()) << "back to idle once the work animation has played";
    StepSeconds(5.7);
    EXPECT_FALSE(working());
    StepSeconds(0.3);
    EXPECT_TRUE(working());
}

TEST_F(WanderingStoreTest, TheStandSortsAsOneGroupAndKeepsItsOwnModel) {
    WanderingStore* store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->ModelRenderers().empty());
    EXPECT_TRUE(store->ModelCells().empty());
    auto* group = store->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<engine::SortingGroup>();
    ASSERT_NE(group, nullptr);
    // 777 is just a recognisable value: finding it on the first child's group shows that the order
    // went to the group, as the stand lists no renderers of its own.
    store->RefreshSortingOrder(777);
    EXPECT_EQ(group->sortingOrder, 777);
}

// An empty optional leaves that service function unset, which is a different case from a function
// that returns false.
struct NotiCase {
    const char* what;
    std::optional<bool> hasOfferList;
    std::optional<bool> adsNoti;
    bool shown;
};

TEST_F(WanderingStoreTest, TheMarkShowsWhileTheStoreHasNewsAndFollowsItsRefresh) {
    WanderingStore* store = Store();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->NotiMark(), nullptr);
    for (const NotiCase& c :
         {NotiCase{"no service", std::nullopt, std::nullopt, false},
          NotiCase{"no offers drawn yet", false, false, true}, NotiCase{"offers, nothing to watch", true, false, false},
          NotiCase{"an offer wants its advertisement", true, true, true}}) {
        SCOPED_TRACE(c.what);
        // Clears what the row before installed, so that an empty optional really means no
        // function.
        StructureLinks::wanderingStoreService = {};
        if (c.hasOfferList) {
            // The flag is copied into the lambda, so the stored function does not depend on the
            // table row.
            StructureLinks::wanderingStoreService.hasOfferList = [v = *c.hasOfferList] { return v; };
        }
        if (c.adsNoti) {
            StructureLinks::wanderingStoreService.isShowAdsNoti = [v = *c.adsNoti] { return v; };
        }
        StructureLinks::OnWanderingStoreRefresh().Invoke();
        EXPECT_EQ(store->NotiMark()->ActiveSelf(), c.shown);
    }
}

TEST_F(WanderingStoreTest, ATapUnlocksALockedStoreAndRefreshesTheMarkWhenThePopupCloses) {
    WanderingStore* store = Store();
    ASSERT_NE(store, nullptr);
    bool unlocked = false;
    bool offers = false;
    StructureLinks::wanderingStoreService.isUnlocked = [&] { return unlocked; };
    StructureLinks::wanderingStoreService.unlock = [&] { unlocked = true; };
    StructureLinks::wanderingStoreService.hasOfferList = [&] { return offers; };
    store->OnTouch();
    EXPECT_TRUE(unlocked) << "unlocked even without a popup to open";

    engine::GameObject* popup = engine::GameObject::Create("Popup");
    std::function<void()> close;
    int opened = 0;
    // Keeps the close callback instead of running it, so the test decides when the popup closes.
    StructureLinks::SetWanderingStorePopup(*popup->GetTransform(), [&](std::function<void()> onClosed) {
        ++opened;
        close = std::move(onClosed);
    });
    int unlocks = 0;
    StructureLinks::wanderingStoreService.unlock = [&] { ++unlocks; };
    store->RefreshNoti();
    EXPECT_TRUE(store->NotiMark()->ActiveSelf());
    store->OnTouch();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(unlocks, 0) << "an unlocked store is not unlocked again";
    // Changed while the popup is open: the mark was showing for want of offers, and only the
    // refresh on closing can hide it.
    offers = true;
    ASSERT_TRUE(close);
    close();
    EXPECT_FALSE(store->NotiMark()->ActiveSelf()) << "the mark is refreshed when the popup closes";
    engine::GameObject::DestroyImmediate(popup);
}

} // namespace
