/*
 * Checks the life of pooled objects: how many are made up front, in which order they are handed
 * out, where they return to, and what happens to them when a stage ends. Each test calls
 * StartStage first, which puts the templates in place and gives the stage its own pool; most then
 * build a second pool with a chosen chair count, so the numbers don't depend on the map. An object
 * counts as idle or in use by two signs together, its active flag and the group it hangs under.
 */
#include "stage/effects/PoolManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/resources/ResourceLoader.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/effects/AutoRelease.h"
#include "stage/effects/ParticleAutoRelease.h"
#include "stage/effects/PayEffect.h"
#include "stage/effects/PoolFixture.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CustomerTable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class PoolManagerTest : public stage_testing::PoolFixture {
protected:
    // A pool of its own beside the stage's, under a test object.
    PoolManager& MakePool(int chairs) {
        // The pool builds its group tree below this transform, which is why the hierarchy paths
        // checked later start with this object's name.
        engine::Transform* root = engine::GameObject::Create("Test pool root")->GetTransform();
        pools.push_back(std::make_unique<PoolManager>(root, chairs));
        return *pools.back();
    }
    // The extra pools go before the fixture is torn down, so their destructors run while the
    // fixture's world is still there.
    void TearDown() override {
        pools.clear();
        PoolFixture::TearDown();
    }

    // Both signs are needed: an object switched off but left under the enable group, or moved but
    // still active, is not properly idle. The pool is passed in because the stage's pool and a
    // test's own pool each have a group for the same type.
    static bool IsIdleIn(const PoolManager& pool, const AutoRelease* object, PoolType type) {
        const engine::GameObject* go = object->GetGameObject();
        return !go->ActiveSelf() && object->GetTransform()->Parent() == pool.GetGroup(type).DisableGroup.Get();
    }
    static bool IsInUseIn(const PoolManager& pool, const AutoRelease* object, PoolType type) {
        const engine::GameObject* go = object->GetGameObject();
        return go->ActiveSelf() && object->GetTransform()->Parent() == pool.GetGroup(type).EnableGroup.Get();
    }

    // Held by pointer so that a reference returned by MakePool stays valid when a later call makes
    // the vector grow.
    std::vector<std::unique_ptr<PoolManager>> pools;
};

TEST_F(PoolManagerTest, AStageWithTwelveChairsStartsWithTwelveCustomersAndThreeOfEveryOtherType) {
    StartStage();
    PoolManager& pool = MakePool(12);
    ASSERT_NE(pool.Root(), nullptr);
    EXPECT_EQ(pool.Root()->Name(), "Pool Group");
    for (const auto& entry : engine::EnumEntries<PoolType>()) {
        SCOPED_TRACE(entry.name);
        // Only the customer count follows the chairs; with 12 chairs that is 12 customers and 3 of
        // each other type.
        const int expected = entry.value == PoolType::Customer ? 12 : 3;
        EXPECT_EQ(pool.AvailableCount(entry.value), expected);
        // The created count equals the idle count here because nothing has been taken yet; the two
        // part as soon as an object is in use.
        EXPECT_EQ(pool.CreatedCount(entry.value), expected) << "pre-warmed, then released at once";
        const PoolGroup& group = pool.GetGroup(entry.value);
        ASSERT_NE(group.EnableGroup.Get(), nullptr);
        ASSERT_NE(group.DisableGroup.Get(), nullptr);
        EXPECT_EQ(group.EnableGroup->HierarchyPath(),
                  "Test pool root/Pool Group/" + std::string(entry.name) + "/enableGroup");
        EXPECT_EQ(group.DisableGroup->HierarchyPath(),
                  "Test pool root/Pool Group/" + std::string(entry.name) + "/disableGroup");
        EXPECT_EQ(group.DisableGroup->ChildCount(), expected);
        EXPECT_EQ(group.EnableGroup->ChildCount(), 0);
        for (const PoolGroup::Entry& idle : group.AvailableList) {
            EXPECT_FALSE(idle.component->GetGameObject()->ActiveSelf());
        }
    }

    // The stage's own pool has one customer per chair of its map, shown or hidden.
    int chairs = 0;
    // The expected number is summed from the map rather than written down, so a change to the
    // map's tables doesn't break the test.
    for (const CustomerTable* table : RunningStage()->Map()->CustomerTables()) {
        chairs += table->ChairCount();
    }
    ASSERT_GT(chairs, 0);
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::Customer), chairs);
    EXPECT_EQ(StagePool()->Root()->GetTransform()->Parent(), RunningStage()->GetTransform());
}

TEST_F(PoolManagerTest, TakingMoreThanTheIdleObjectsCreatesMore) {
    StartStage();
    PoolManager& pool = MakePool(12);
    std::set<AutoRelease*> taken;
    // Takes 0 to 11 use up the twelve idle customers, and take 12 finds none and has to create the
    // thirteenth. The set then shows that all 13 are different objects.
    for (int i = 0; i < 13; ++i) {
        AutoRelease* customer = pool.Get<AutoRelease>(PoolType::Customer, {static_cast<float>(i), 0, 0});
        ASSERT_NE(customer, nullptr);
        EXPECT_TRUE(IsInUseIn(pool, customer, PoolType::Customer));
        EXPECT_EQ(customer->GetTransform()->Position(), (engine::Vector3{static_cast<float>(i), 0, 0}));
        taken.insert(customer);
    }
    EXPECT_EQ(taken.size(), 13u);
    EXPECT_EQ(pool.CreatedCount(PoolType::Customer), 13);
    EXPECT_EQ(pool.AvailableCount(PoolType::Customer), 0);
}

TEST_F(PoolManagerTest, ReleasedObjectsAreTakenOldestReleasedFirst) {
    StartStage();
    PoolManager& pool = MakePool(3);
    std::vector<AutoRelease*> all;
    for (int i = 0; i < 3; ++i) {
        all.push_back(pool.Get<AutoRelease>(PoolType::Customer, {}));
    }
    // Released in another order than they were taken, so the result can't be mistaken for the
    // order of creation or of taking.
    AutoRelease* a = all[1];
    AutoRelease* b = all[0];
    pool.Release(a);
    pool.Release(b);
    EXPECT_TRUE(IsIdleIn(pool, a, PoolType::Customer));
    EXPECT_EQ(pool.Get<AutoRelease>(PoolType::Customer, {}), a);
    EXPECT_EQ(pool.Get<AutoRelease>(PoolType::Customer, {}), b);
    // With three made, one still in use and two just taken again, no idle customer is left.
    AutoRelease* fresh = pool.Get<AutoRelease>(PoolType::Customer, {});
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(std::count(all.begin(), all.end(), fresh), 0) << "none idle: a new one";
}

TEST_F(PoolManagerTest, ATakenObjectIsResetAndPlacedWhereAskedWhereverItWasLastUsed) {
    StartStage();
    PoolManager& pool = MakePool(1);
    auto* effect = pool.Get<ParticleAutoRelease>(PoolType::ReceiveProduct, {1, 2, 0});
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetParticleSystem(), nullptr);
    EXPECT_TRUE(effect->GetParticleSystem()->IsPlaying());
    // Its last use moved, turned and re-parented it and stopped its particles.
    engine::Transform* elsewhere = engine::GameObject::Create("Elsewhere")->GetTransform();
    // The temporary parent stands well away from the origin, so a position kept relative to it
    // would show up as wrong in the world position checked below.
    elsewhere->SetPosition({30, 30, 0});
    effect->GetTransform()->SetParent(elsewhere);
    effect->GetTransform()->SetEulerAngles({0, 0, 90});
    effect->GetParticleSystem()->Stop();
    pool.Release(effect);
    EXPECT_TRUE(IsIdleIn(pool, effect, PoolType::ReceiveProduct));

    ParticleAutoRelease* again = nullptr;
    // Three takes are enough: three were made and one was taken, so two older idle ones stand
    // before the released effect, and the third take reaches it.
    for (int i = 0; i < 3 && again != effect; ++i) {
        again = pool.Get<ParticleAutoRelease>(PoolType::ReceiveProduct, {-4, 5, 0});
    }
    ASSERT_EQ(again, effect);
    EXPECT_TRUE(IsInUseIn(pool, effect, PoolType::ReceiveProduct));
    EXPECT_EQ(effect->GetTransform()->Position(), (engine::Vector3{-4, 5, 0}));
    EXPECT_EQ(effect->GetTransform()->LocalEulerAngles(), (engine::Vector3{}));
    EXPECT_TRUE(effect->GetParticleSystem()->IsPlaying()) << "Reset plays the particles again";
}

// Handing one object out twice would put one customer in two queues at once.
TEST_F(PoolManagerTest, TheSameObjectIsNeverHandedOutTwice) {
    StartStage();
    PoolManager& pool = MakePool(2);
    AutoRelease* first = pool.Get<AutoRelease>(PoolType::Customer, {});
    AutoRelease* second = pool.Get<AutoRelease>(PoolType::Customer, {});
    ASSERT_NE(first, second);

    // Both customers are in use at this point, so the first release leaves one idle and the
    // repeated one must leave the count at 1.
    pool.Release(first);
    engine::LogCapture capture;
    pool.Release(first);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "is idle already; it is kept once"));
    EXPECT_EQ(pool.AvailableCount(PoolType::Customer), 1);

    // Something the pool did not make is not taken in.
    const auto stray = ResourceLoader::LoadCustomer();
    // Made directly from the customer template, so it has the right component and type and differs
    // from a pooled customer only in that no pool created it.
    ASSERT_TRUE(stray);
    engine::GameObject* strayObject = engine::Instantiate(*stray);
    pool.Release(strayObject->GetComponent<AutoRelease>());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "is not an object of this stage's pools"));
    EXPECT_TRUE(strayObject->ActiveSelf()) << "left alone";
    pool.Release(nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "nothing to release"));
    EXPECT_EQ(pool.AvailableCount(PoolType::Customer), 1);

    // An idle object destroyed by someone else is skipped, never handed out.
    pool.Release(second);
    // The destroyed customer is at the front of the idle list with the second one behind it, so
    // the next take has to step over a dead entry.
    engine::GameObject::DestroyImmediate(first->GetGameObject());
    AutoRelease* next = pool.Get<AutoRelease>(PoolType::Customer, {});
    EXPECT_EQ(next, second);
    AutoRelease* created = pool.Get<AutoRelease>(PoolType::Customer, {});
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created, second);
    // Two were made at the start, the destroyed one no longer counts and one was created since: 2
    // - 1 + 1 = 2.
    EXPECT_EQ(pool.CreatedCount(PoolType::Customer), 2);

    std::set<AutoRelease*> handedOut;
    // Nothing is idle now, so all six are new. Adding the two still in use afterwards shows that
    // neither of them was among the six.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(handedOut.insert(pool.Get<AutoRelease>(PoolType::Customer, {})).second);
    }
    EXPECT_TRUE(handedOut.insert(second).second);
    EXPECT_TRUE(handedOut.insert(created).second);
}

// A template whose component claims another type still comes back to the group it was made for, so one type's
// pool never hands out another's objects.
TEST_F(PoolManagerTest, AnObjectGoesBackToTheGroupItWasMadeFor) {
    // The capture starts before the stage does, because the warning about the mismatched type is
    // logged while the stage starts.
    engine::LogCapture capture;
    StartStage({{"Prefabs/UnlockBox/UnlockBoxEmployee.json",
                 StandInTemplate("UnlockBoxEmployee", PoolType::UnlockBoxCustomerTable)}});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "the UnlockBoxEmployee template"));
    // Zero chairs leaves the customer group empty, but the other types still get their three
    // objects, which is all this test needs.
    PoolManager& pool = MakePool(0);
    AutoRelease* box = pool.Get<AutoRelease>(PoolType::UnlockBoxEmployee, {});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPoolType(), PoolType::UnlockBoxCustomerTable);
    box->Release(); // to the stage's pool, which did not make it
    EXPECT_TRUE(box->GetGameObject()->ActiveSelf());
    // The pool that made the box goes by its own record and not by the type the component claims,
    // so the box lands in the employee group.
    pool.Release(box);
    EXPECT_TRUE(IsIdleIn(pool, box, PoolType::UnlockBoxEmployee));
    // One of three was taken and came back, giving 3 again; the group of the claimed type keeps
    // its own 3, where a misplaced box would have made it 4.
    EXPECT_EQ(pool.AvailableCount(PoolType::UnlockBoxEmployee), 3);
    EXPECT_EQ(pool.AvailableCount(PoolType::UnlockBoxCustomerTable), 3);
}

TEST_F(PoolManagerTest, AskingForAKindTheObjectLacksGivesNothingAndKeepsTheObject) {
    StartStage();
    PoolManager& pool = MakePool(0);
    engine::LogCapture capture;
    // The effect's object exists but has no component of the requested kind. The idle count of 3
    // afterwards shows that the failed request doesn't use up an object.
    EXPECT_EQ(pool.Get<PayEffect>(PoolType::ReceiveProduct, {}), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "the ReceiveProduct object carries no component"));
    EXPECT_EQ(pool.AvailableCount(PoolType::ReceiveProduct), 3);
    EXPECT_EQ(pool.GetEffect(PoolType::PayEffect, {}), nullptr) << "a pay effect is no auto-release kind";
    EXPECT_EQ(pool.AvailableCount(PoolType::PayEffect), 3);
    // The same type succeeds through the call meant for effects outside the auto-release kinds, so
    // the null above came from the kind asked for and not from a missing object.
    EXPECT_NE(pool.GetEffectBase<PayEffect>(PoolType::PayEffect, {}), nullptr);
}

TEST_F(PoolManagerTest, AMissingOrBrokenTemplateGivesNothingAndLeavesNothingBehind) {
    engine::LogCapture capture;
    // Two different failures: the first text can't be read as a template at all, while the second
    // is a valid template that lacks a component to pool.
    StartStage({{"Prefabs/Customer/SpecialCustomer.json", "not a template"},
                {"Prefabs/UnlockBox/UnlockBoxCraftingStation.json", R"({"name": "Crate"})"}});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "there is no template for SpecialCustomer"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "has no pooled component"));
    PoolManager* pool = StagePool();
    EXPECT_EQ(pool->AvailableCount(PoolType::SpecialCustomer), 0);
    // Pre-warming made none, and asking on demand gives null as well instead of an unusable
    // object.
    EXPECT_EQ(pool->GetSpecialCustomer<AutoRelease>(RunningStage()->Map()->EnterPoint()), nullptr);
    EXPECT_EQ(pool->Get<AutoRelease>(PoolType::UnlockBoxCraftingStation, {}), nullptr);
    // An instance made from the crate template would carry this name, so finding none shows that
    // the failed attempts left no object in the scene.
    EXPECT_EQ(engine::GameObject::Find("Crate(Clone)"), nullptr);
    // The other types are unharmed.
    AutoRelease* customer = pool->GetNormalCustomer<AutoRelease>(RunningStage()->Map()->EnterPoint());
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->GetTransform()->Position(), RunningStage()->Map()->EnterPoint()->Position());
    // Without a transform there is no place to put the customer, and the answer is null even
    // though the type itself works.
    EXPECT_EQ(pool->GetNormalCustomer<AutoRelease>(nullptr), nullptr);
}

TEST_F(PoolManagerTest, ATypeWithoutATemplateCaseIsAProgrammingError) {
    StartStage();
    // Caught by hand because the message is checked too: it must name the number of the type, as a
    // value outside the enum has no name to print.
    try {
        PoolManager::GetPrefab(static_cast<PoolType>(42));
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Please Add Type 42 PoolManager/GetPrefab");
    }
}

// The pool, its groups and every pooled object belong to the stage: a stage change must leave none of them, or
// the new stage would hand out the old stage's customers.
TEST_F(PoolManagerTest, AStageChangeDestroysThePoolAndItsObjects) {
    StartStage();
    PoolManager* oldPool = StagePool();
    // These references don't keep their objects alive, so they can be asked after the change
    // whether the objects are gone. They cover the pool's root, an object in use and an idle one.
    const engine::Ref<engine::GameObject> oldRoot = oldPool->Root();
    const engine::Ref<AutoRelease> inUse = oldPool->GetEffect(PoolType::ReceiveProduct, {});
    const engine::Ref<engine::Component> idle = oldPool->GetGroup(PoolType::Customer).AvailableList.front().component;
    ASSERT_TRUE(inUse);
    ASSERT_TRUE(idle);

    ASSERT_TRUE(InGameManager::Instance()->ChangeNextStage());
    PoolManager* newPool = StagePool();
    ASSERT_NE(newPool, nullptr);
    // The new pool is already the current one before any frame has run, whereas the old objects
    // are checked only after a step.
    EXPECT_EQ(PoolManager::Current(), newPool);
    Step();
    EXPECT_FALSE(oldRoot.IsAlive());
    EXPECT_FALSE(inUse.IsAlive());
    EXPECT_FALSE(idle.IsAlive());
    ASSERT_NE(newPool->Root(), nullptr);
    EXPECT_EQ(newPool->Root()->GetTransform()->Parent(), RunningStage()->GetTransform());
    // Counted again from the new stage's map, whose tables need not match those of the old one.
    int chairs = 0;
    for (const CustomerTable* table : RunningStage()->Map()->CustomerTables()) {
        chairs += table->ChairCount();
    }
    EXPECT_EQ(newPool->AvailableCount(PoolType::Customer), chairs);
    EXPECT_EQ(newPool->AvailableCount(PoolType::ReceiveProduct), 3);
}

} // namespace
