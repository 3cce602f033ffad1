/*
 * Checks that a component keeps its object at a target's position plus an offset, provided both
 * are world objects or both are UI objects. Helpers create either kind at a given position. Tests
 * set a target, move or destroy it, step frames and compare the follower's position. Following
 * happens during a frame, so a moved target has no effect on these checks until a step has run.
 */
#include "ui/widgets/FollowTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vector3;

class FollowTargetTest : public testing_support::UiFixture {
protected:
    GameObject* World(const char* name, Vector3 at) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        return object;
    }
    // The canvas is made on the first request and then shared, so a test with world objects alone
    // has none. The position is set after parenting and is a world position.
    GameObject* Ui(const char* name, Vector3 at) {
        if (canvas == nullptr) {
            canvas = MakeCanvas();
        }
        GameObject* object = MakeRect(name, canvas, {0, 0, 10, 10})->GetGameObject();
        object->GetTransform()->SetPosition(at);
        return object;
    }
    engine::RectTransform* canvas = nullptr;
};

TEST_F(FollowTargetTest, FollowsATargetOfItsOwnKindAfterEveryFrame) {
    struct KindCase {
        const char* name;
        bool followerIsUi;
        bool targetIsUi;
        bool moves;
    };
    const KindCase cases[] = {
        {"world follows world", false, false, true},
        {"UI follows UI", true, true, true},
        {"world does not follow UI", false, true, false},
        {"UI does not follow world", true, false, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = c.targetIsUi ? Ui("Target", {100, 200, 0}) : World("Target", {1, 2, 0});
        GameObject* follower = c.followerIsUi ? Ui("Follower", {5, 5, 0}) : World("Follower", {5, 5, 0});
        auto* follow = follower->AddComponent<UI::FollowTarget>();
        // Setting the target also settles which kind each side is, as the two checks below read it
        // before any frame.
        follow->SetTarget(target, {0.5f, -1});
        EXPECT_EQ(follow->IsUI(), c.followerIsUi);
        EXPECT_EQ(follow->IsUITarget(), c.targetIsUi);
        // The target moves after it was set, so a position remembered from SetTarget would fail.
        // In the world row it goes from (1, 2) to (4, 6), and the offset (0.5, -1) puts the
        // follower at (4.5, 5). In mixed rows the follower stays at (5, 5).
        target->GetTransform()->Translate({3, 4, 0});
        Step();
        const Vector3 expected = c.moves ? target->GetTransform()->Position() + Vector3{0.5f, -1, 0} : Vector3{5, 5, 0};
        const Vector3 at = follower->GetTransform()->Position();
        EXPECT_NEAR(at.x, expected.x, 1e-4);
        EXPECT_NEAR(at.y, expected.y, 1e-4);
        // Both objects go at once, so the next row starts without leftovers of the same names.
        GameObject::DestroyImmediate(target);
        GameObject::DestroyImmediate(follower);
    }
}

TEST_F(FollowTargetTest, OffsetKeepsXAndYAndResetStopsFollowing) {
    GameObject* target = World("Target", {1, 1, 0});
    GameObject* follower = World("Follower", {0, 0, 0});
    auto* follow = follower->AddComponent<UI::FollowTarget>();
    follow->SetTarget(target, {0, 0});
    // The third component is dropped: (2, 3, 9) is kept as (2, 3). With the target at (1, 1, 0)
    // the follower lands on (3, 4, 0), its z untouched by the 9.
    follow->SetOffset({2, 3, 9});
    EXPECT_EQ(follow->Offset(), (engine::Vector2{2, 3}));
    Step();
    EXPECT_EQ(follower->GetTransform()->Position(), (Vector3{3, 4, 0}));
    follow->ResetTarget();
    EXPECT_EQ(follow->Target(), nullptr);
    EXPECT_EQ(follow->Offset(), (engine::Vector2{0, 0}));
    // The target moves after the reset, so a follower that still held it would be dragged along by
    // 10.
    target->GetTransform()->Translate({10, 0, 0});
    Step();
    EXPECT_EQ(follower->GetTransform()->Position(), (Vector3{3, 4, 0}));
}

TEST_F(FollowTargetTest, ADestroyedTargetLeavesTheFollowerWhereItIs) {
    GameObject* target = World("Target", {1, 1, 0});
    GameObject* follower = World("Follower", {0, 0, 0});
    auto* follow = follower->AddComponent<UI::FollowTarget>();
    follow->SetTarget(target, {0, 1});
    Step();
    GameObject::Destroy(target);
    // The first step placed the follower at (1, 1) plus (0, 1), which is (1, 2). After the
    // destruction the component reports a null target and keeps that last place.
    Step(2);
    EXPECT_EQ(follow->Target(), nullptr);
    EXPECT_EQ(follower->GetTransform()->Position(), (Vector3{1, 2, 0}));
}

} // namespace
