/*
 * Checks a pool that makes copies of a template in batches under one parent, hands them out under
 * integer keys and takes them back for reuse. The fixture supplies the parent and a small row
 * template. Tests add, remove and clear items, then compare the live items, the queued count and
 * the number of children of the parent. Children include both live and queued copies, so that
 * number shows when new copies were really made.
 */
#include "ui/widgets/UIItemPool.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "ui/popups/CommonRewardItem.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using engine::GameObject;

class UIItemPoolTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The list object is created empty, so each child counted later was put there by the pool
        // or by the test itself.
        parent = GameObject::CreateWith<engine::RectTransform>("List")->GetTransform();
        row = engine::ObjectTemplate::Parse(
            R"({"name": "Row", "rect": {}, "components": [{"type": "Image"}], "children": [{"name": "Label", "rect": {}}]})",
            "row");
        ASSERT_NE(row, nullptr);
    }
    int Children() const { return parent->ChildCount(); }

    engine::Transform* parent = nullptr;
    std::shared_ptr<engine::ObjectTemplate> row;
};

TEST_F(UIItemPoolTest, RefillsPoolSizeCopiesAtATime) {
    UI::UIItemPool pool(row, parent, 3);
    EXPECT_EQ(Children(), 0) << "nothing is made before the first Add";
    GameObject* first = pool.Add();
    EXPECT_EQ(Children(), 3);
    // The batch of three gives one copy to the caller and leaves two queued.
    EXPECT_EQ(pool.PooledCount(), 2u);
    pool.Add();
    pool.Add();
    EXPECT_EQ(Children(), 3);
    pool.Add();
    EXPECT_EQ(Children(), 6) << "the fourth Add makes three more";
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform()->Parent(), parent);
    EXPECT_EQ(pool.Items().size(), 4u);
    int key = 0;
    for (const auto& [itemKey, item] : pool.Items()) {
        EXPECT_EQ(itemKey, key);
        EXPECT_EQ(item->GetTransform()->GetSiblingIndex(), key) << "keys run in sibling order";
        ++key;
    }
}

TEST_F(UIItemPoolTest, ClearThenAddReusesTheSameCopies) {
    UI::UIItemPool pool(row, parent, 2);
    // With a pool size of two, the third Add needs a second batch. That makes four copies, three
    // handed out and one spare in the queue.
    std::set<GameObject*> firstRound{pool.Add(), pool.Add(), pool.Add()};
    EXPECT_EQ(Children(), 4);
    pool.Clear();
    EXPECT_TRUE(pool.Items().empty());
    for (GameObject* copy : firstRound) {
        EXPECT_FALSE(copy->ActiveSelf());
    }
    // The queue gives the oldest first: the spare copy of the first refill, then the ones given back.
    GameObject* spare = nullptr;
    // The pool does not reveal its queue, so the spare is found as the one child that was not
    // handed out.
    for (int i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->GetChild(i)->GetGameObject();
        if (!firstRound.contains(child)) {
            spare = child;
        }
    }
    std::set<GameObject*> secondRound{pool.Add(), pool.Add(), pool.Add()};
    std::set<GameObject*> reusable = firstRound;
    reusable.insert(spare);
    for (GameObject* copy : secondRound) {
        EXPECT_TRUE(reusable.contains(copy)) << "a refresh takes the copies it gave back";
    }
    // The spare was queued before the three given back, so three Adds from a queue of four must
    // include it.
    EXPECT_TRUE(secondRound.contains(spare));
    EXPECT_EQ(Children(), 4) << "no copy made beyond the first refill";
}

TEST_F(UIItemPoolTest, RemoveByItemOrKeyAndIndexOf) {
    UI::UIItemPool pool(row, parent, 3);
    GameObject* a = pool.Add();
    GameObject* b = pool.Add();
    GameObject* c = pool.Add();
    EXPECT_EQ(pool.IndexOf(b), 1);
    pool.Remove(b);
    EXPECT_EQ(pool.IndexOf(b), -1);
    EXPECT_FALSE(b->ActiveSelf());
    // Key 7 was not handed out. Removing an absent key leaves the two live items as they are.
    pool.Remove(7);
    EXPECT_EQ(pool.Items().size(), 2u);
    // Keys 0 and 2 live: the next Add must not take key 2 from c.
    GameObject* d = pool.Add();
    // Three Adds emptied the first batch, so b is the sole queued copy and comes back without a
    // refill.
    EXPECT_EQ(d, b) << "the copy given back is taken first";
    EXPECT_EQ(pool.IndexOf(a), 0);
    EXPECT_EQ(pool.IndexOf(c), 2);
    // The new key goes one above the highest live key, not to the free key 1 and not to the item
    // count, which is 2 and belongs to c.
    EXPECT_EQ(pool.IndexOf(d), 3);
    EXPECT_TRUE(c->ActiveSelf()) << "a taken key would have lost its live copy for good";
}

TEST_F(UIItemPoolTest, AnExplicitKeyInUseGivesItsCopyBackWithAnError) {
    UI::UIItemPool pool(row, parent, 2);
    GameObject* first = pool.Add(5, true);
    engine::LogCapture capture;
    // The same key again: the live copy is returned to the pool first, then another copy takes key
    // 5, so the map still holds one item.
    GameObject* second = pool.Add(5, true);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "key 5 is already in use"));
    EXPECT_EQ(pool.Items().size(), 1u);
    EXPECT_EQ(pool.Items().at(5).Get(), second);
    EXPECT_FALSE(first->ActiveSelf()) << "the old copy went back to the pool instead of staying on screen";
}

TEST_F(UIItemPoolTest, ClearWithPoolDestroysTheLiveCopiesOnly) {
    UI::UIItemPool pool(row, parent, 3);
    // A tracked reference is used because a raw pointer could not be tested after the object is
    // gone.
    engine::Ref<GameObject> live(pool.Add());
    pool.ClearWithPool();
    // The check comes after a frame, which gives the destruction time to complete.
    Step();
    EXPECT_FALSE(live);
    EXPECT_EQ(Children(), 2) << "queued copies stay, inactive, under the parent";
    EXPECT_EQ(pool.PooledCount(), 0u);
    pool.Add();
    // The two left under the parent are no longer in the queue, so Add makes a full batch of
    // three: 2 + 3 = 5.
    EXPECT_EQ(Children(), 5) << "the emptied queue refills";
}

TEST_F(UIItemPoolTest, GenericAddReturnsTheComponentAddingItWhenMissing) {
    UI::UIItemPool pool(row, parent, 1);
    auto* image = pool.Add<engine::Image>();
    ASSERT_NE(image, nullptr);
    // The row template already has an Image, so it must be found and not added twice.
    EXPECT_EQ(image->GetGameObject()->GetComponents<engine::Image>().size(), 1u);
    // The argument is the key, here 9, and the row template has no such component.
    auto* cell = pool.Add<UI::CommonRewardItem>(9);
    ASSERT_NE(cell, nullptr) << "added to a copy that had none";
    EXPECT_EQ(pool.IndexOf(cell->GetGameObject()), 9);
}

TEST_F(UIItemPoolTest, AnObjectOfTheScreenServesAsTheItem) {
    GameObject* model = GameObject::CreateWith<engine::RectTransform>("Model", parent);
    model->AddComponent<engine::Image>();
    // The model is inactive, and the copy must come out active all the same.
    model->SetActive(false);
    UI::UIItemPool pool(model, parent, 2);
    GameObject* copy = pool.Add();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, model);
    EXPECT_NE(copy->GetComponent<engine::Image>(), nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(UIItemPoolTest, NoTemplateLogsAndAddsNothing) {
    // The capture starts before the pool is built because the error is logged by the constructor,
    // not by Add.
    engine::LogCapture capture;
    UI::UIItemPool pool(std::shared_ptr<engine::ObjectTemplate>(), parent, 3);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "prefab is null"));
    EXPECT_EQ(pool.Add(), nullptr);
    EXPECT_TRUE(pool.Items().empty());
}

} // namespace
