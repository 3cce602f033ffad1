/*
 * Checks the life of an unlock box: taken by kind and position, given a sorting order and a reveal
 * action by Init, opened by a tap, then handed back or destroyed. Take and the return go through
 * the StructureLinks hooks when these are set, and a box is built from its template when they are
 * not. The tap runs the action at most once and plays one effect and one sound. A box that is
 * taken again must not carry over the action from its last use.
 */
#include "stage/structures/UnlockBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/effects/PoolGroup.h"
#include "stage/effects/PoolManager.h"
#include "stage/structures/StructureFixture.h"
#include "stage/structures/StructureLinks.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class UnlockBoxTest : public stage_testing::StructureFixture {
protected:
    void OpenEachKind(bool withPool);
};

// Pairs a box kind with the effect expected when it opens. Only the customer table's box uses the
// large one.
struct KindCase {
    PoolType kind;
    PoolType effect;
};

// Run once with the stage's own pool and once with none, where a box is made from its template and goes away.
TEST_F(UnlockBoxTest, EachKindOpensOnceWithItsEffectAndSound) {
    for (const bool withPool : {true, false}) {
        SCOPED_TRACE(withPool ? "stage pool" : "no pool");
        Enter();
        if (!withPool) {
            // Cleared after Enter, so that loading the scene cannot put the hooks back before the
            // boxes are taken.
            StructureLinks::takeUnlockBox = nullptr;
            StructureLinks::releaseUnlockBox = nullptr;
        }
        OpenEachKind(withPool);
    }
}

// A failed ASSERT leaves only this helper, so the caller's loop still goes on to its next round.
void UnlockBoxTest::OpenEachKind(bool withPool) {
    std::vector<PoolType> effects;
    std::vector<AudioName> sounds;
    StructureLinks::playEffect = [&](PoolType effect, engine::Vector3) { effects.push_back(effect); };
    StructureLinks::playSound = [&](AudioName sound) { sounds.push_back(sound); };
    for (const KindCase& c : {KindCase{PoolType::UnlockBoxEmployee, PoolType::UnlockBoxSmall},
                              KindCase{PoolType::UnlockBoxCustomerTable, PoolType::UnlockBoxLarge},
                              KindCase{PoolType::UnlockBoxCraftingStation, PoolType::UnlockBoxSmall}}) {
        SCOPED_TRACE(engine::EnumToName(c.kind));
        // The recorders are shared by all kinds, so they are emptied here. The checks below can
        // then expect exactly one effect and one sound.
        effects.clear();
        sounds.clear();
        UnlockBox* box = UnlockBox::Take(c.kind, {1, 2, 0});
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetPoolType(), c.kind);
        EXPECT_EQ(box->GetTransform()->Position(), (engine::Vector3{1, 2, 0}));
        if (!withPool) {
            EXPECT_EQ(box->GetGameObject()->Name(), engine::EnumToName(c.kind));
        }
        int opened = 0;
        // The first argument is the base of the draw order: the box's sprites get 500, 501 and so
        // on, and Priority gives the base back.
        box->Init(500, [&] { ++opened; });
        const std::vector<engine::SpriteRenderer*> renderers = box->Renderers();
        ASSERT_FALSE(renderers.empty());
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            EXPECT_EQ(renderers[i]->sortingOrder, 500 + static_cast<int>(i));
        }
        EXPECT_EQ(box->Priority(), 500);
        // A checked reference, because the raw pointer says nothing about whether the box still
        // exists after the frame step.
        engine::Ref<UnlockBox> held(box);
        box->OnTouch();
        box->OnTouch();
        EXPECT_EQ(opened, 1) << "a second tap in the same frame must not reveal it twice";
        EXPECT_EQ(effects, (std::vector<PoolType>{c.effect}));
        EXPECT_EQ(sounds, (std::vector<AudioName>{AudioName::UnlockBox}));
        // The outcome is checked after a frame has passed. By then the box is either inactive in
        // the pool or gone.
        Step();
        if (withPool) {
            ASSERT_TRUE(held) << "the pool keeps its boxes";
            EXPECT_FALSE(held->GetGameObject()->ActiveSelf());
            const PoolManager* pool = InGameManager::Instance()->GetStage()->Pool();
            const auto& idle = pool->GetGroup(c.kind).AvailableList;
            ASSERT_FALSE(idle.empty());
            EXPECT_EQ(idle.back().component, held.Get()) << "the opened box waits last among the idle ones";
        } else {
            EXPECT_FALSE(held) << "without a pool the opened box goes away";
        }
    }
}

TEST_F(UnlockBoxTest, ThePoolGivesTheBoxesAndABoxTakenAgainForgetsItsLastAction) {
    Enter();
    // Taken through the stage's own hooks before they are replaced below, so this is a real box
    // that the fake pool can hand out again and again.
    UnlockBox* pooled = UnlockBox::Take(PoolType::UnlockBoxEmployee, {});
    ASSERT_NE(pooled, nullptr);
    std::vector<PoolType> asked;
    int released = 0;
    // This fake pool always gives the same box. It calls Reset first, which is what drops the
    // action left from the previous use.
    StructureLinks::takeUnlockBox = [&](PoolType type, engine::Vector3 position) {
        asked.push_back(type);
        pooled->Reset();
        pooled->GetTransform()->SetPosition(position);
        return pooled;
    };
    StructureLinks::releaseUnlockBox = [&](UnlockBox& box) {
        EXPECT_EQ(&box, pooled);
        ++released;
    };
    int first = 0;
    UnlockBox* box = UnlockBox::Take(PoolType::UnlockBoxEmployee, {3, 0, 0});
    EXPECT_EQ(box, pooled);
    box->Init(10, [&] { ++first; });
    EXPECT_TRUE(box->HasUnlockAction());
    // The box was never tapped, so its first action is still set at this point and only the Reset
    // inside the hook can remove it.
    box = UnlockBox::Take(PoolType::UnlockBoxEmployee, {4, 0, 0});
    EXPECT_FALSE(box->HasUnlockAction()) << "taken again before it was opened: the old reveal is dropped";
    box->OnTouch();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(released, 0) << "a box with nothing to reveal does nothing";
    int second = 0;
    // A new Init makes the reset box usable again. This tap runs the new action alone and gives
    // the box back once.
    box->Init(10, [&] { ++second; });
    box->OnTouch();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(released, 1) << "goes back to the pool";
    EXPECT_EQ(asked, (std::vector<PoolType>{PoolType::UnlockBoxEmployee, PoolType::UnlockBoxEmployee}));
    Step();
    EXPECT_TRUE(engine::Ref<UnlockBox>(pooled)) << "a pooled box is the pool's to keep";
}

} // namespace
