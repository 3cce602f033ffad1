/*
 * Checks what an event does when its handlers or their owners change around an Invoke. A walk
 * calls handlers present when it began, less those removed meanwhile, and an entry whose owner has
 * died is dropped by the next Invoke.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(EventTest, HandlersMayAddAndRemoveDuringInvoke) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and so sees the handle
    // assigned after both are added.
    EventHandle second = 0;
    event.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.Remove(second);
        event.Add([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    second = event.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first1"}) << "removed during the walk: not called; added: not yet";
    calls.clear();
    event.Invoke(2);
    // Removing the stale handle again does nothing. The handler added in round one now runs, while
    // the one added in this round waits, hence a single "added2".
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
}

using OwnedEventTest = testing_support::EngineFixture;

TEST_F(OwnedEventTest, HandlerOfADeadOwnerIsSkippedAndDropped) {
    Event<> event;
    int calls = 0;
    GameObject* owner = GameObject::Create("owner");
    event.Add(owner, [&] { ++calls; });
    event.Invoke();
    GameObject::DestroyImmediate(owner);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(event.Empty());
}

} // namespace
} // namespace engine
