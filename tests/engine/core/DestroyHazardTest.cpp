/*
 * Puts the engine's teardown under stress with hooks, event handlers and coroutines that change
 * the object world while part of it is dying. Small components carry out one hostile action each
 * from OnDestroy, and the tests then step frames to see what survived. Several cases have few or
 * no assertions, since reaching the end without a memory error is the result that counts. The
 * later tests cover tasks: cancellation with their component, predicates that throw, and awaiting
 * a task that is shared, finished or empty.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// Hooks that destroy, create or load while the engine is destroying: each case once freed memory, looped for
// ever or lost tasks. Run under ASan, which is where most of them show.
namespace engine {
namespace {

using DestroyHazardTest = testing_support::EngineFixture;

// Destroying the parent from here reaches back to the child whose destruction is still under way,
// so teardown has to cope with meeting the same object twice. The object must have a parent.
class KillParentOnDestroy : public Component {
protected:
    void OnDestroy() override { GameObject::DestroyImmediate(GetGameObject()->Parent()); }
};

class KillSiblingOnDestroy : public Component {
public:
    Component* victim = nullptr;

protected:
    void OnDestroy() override { GameObject::DestroyImmediate(victim); }
};

class Plain : public Component {};

class Counter : public Component {
public:
    // Must be set before the first Update, which dereferences it unchecked. AddComponent returns
    // before any Update runs, so setting it right after the call is early enough.
    int* updates = nullptr;

protected:
    void Update() override { ++*updates; }
};

class SpawnChildOnDestroy : public Component {
public:
    int* updates = nullptr;

protected:
    void OnDestroy() override {
        // The new object hangs under the transform of the object being destroyed, so it joins a
        // child list that teardown may already have walked.
        GameObject* fx = GameObject::Create("fx", GetTransform());
        fx->AddComponent<Counter>()->updates = updates;
    }
};

TEST_F(DestroyHazardTest, HooksThatDestroyOrCreateAroundTheDyingObject) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->GetTransform());
    child->AddComponent<KillParentOnDestroy>();
    // Taken before the destroy, because the raw parent pointer dangles afterwards and could not be
    // tested.
    Ref<GameObject> parentRef(parent);
    GameObject::DestroyImmediate(child);
    EXPECT_FALSE(parentRef) << "a child may take its parent down from OnDestroy";

    GameObject* host = GameObject::Create("host");
    auto* killer = host->AddComponent<KillSiblingOnDestroy>();
    killer->victim = host->AddComponent<Plain>();
    // Gives the host a component after the victim, so the victim vanishes from the middle of the
    // component list while that list is being torn down, not from its end.
    host->AddComponent<Plain>();
    GameObject::DestroyImmediate(host);

    int updates = 0;
    GameObject* spawner = GameObject::Create("spawner");
    spawner->AddComponent<SpawnChildOnDestroy>()->updates = &updates;
    GameObject::DestroyImmediate(spawner);
    // Had fx survived, its Counter would run in these frames and raise updates above 0.
    Step(2);
    EXPECT_EQ(updates, 0) << "an object made under a dying one dies with it";
    EXPECT_EQ(GameObject::Find("fx"), nullptr);
}

class EventHost : public Component {
public:
    Event<> clicked;
};

TEST_F(DestroyHazardTest, HandlerThatDestroysTheEventsOwner) {
    GameObject* listener = GameObject::Create("listener");
    GameObject* button = GameObject::Create("button");
    auto* host = button->AddComponent<EventHost>();
    int later = 0;
    // This handler's owner is dead by the time of Invoke, so the walk meets a stale entry in the
    // same pass in which the event's own component is destroyed.
    host->clicked.Add(listener, [] {});
    host->clicked.Add([button] { GameObject::DestroyImmediate(button); });
    host->clicked.Add([&later] { ++later; });
    GameObject::DestroyImmediate(listener);
    host->clicked.Invoke();
    Step();
    // The event's memory lives to the end of the frame, so the walk finishes its snapshot safely.
    EXPECT_EQ(later, 1);
}

// Requests a scene change from inside a destroy, so a load can begin while the old scene is still
// being taken apart.
class LoadOnDestroy : public Component {
protected:
    void OnDestroy() override { SceneManager::LoadScene("B"); }
};

class CreateRootOnDestroy : public Component {
protected:
    void OnDestroy() override { GameObject::Create("orphan"); }
};

TEST_F(DestroyHazardTest, SceneLoadsFromDestroyHooks) {
    SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("a")->AddComponent<LoadOnDestroy>(); });
    SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("b"); });
    SceneManager::LoadScene("A");
    // Destroy is deferred, so the hook and its load of B run within the Step below, not here.
    GameObject::Destroy(GameObject::Find("a"));
    Step();
    EXPECT_NE(GameObject::Find("b"), nullptr);

    SceneManager::RegisterScene("C", [](Scene&) { GameObject::Create("c")->AddComponent<CreateRootOnDestroy>(); });
    SceneManager::LoadScene("C");
    // Loading B tears down C, and the hook on c then creates a root object with no parent to die
    // with. That object must not bring a second scene into being.
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::LoadedScenes().size(), 1u) << "no stray scene for an object made during teardown";
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "B");
}

class Looper : public Component {
public:
    int value = 0;

protected:
    // Nothing keeps the returned task, so only the destruction of the component can end this
    // endless loop.
    void Start() override { Loop().Forget(); }
    Task<> Loop() {
        for (;;) {
            co_await Tasks::NextFrame();
            ++value;
        }
    }
};

TEST_F(DestroyHazardTest, DestroyingOnlyAComponentEndsItsTasks) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Looper>();
    Step(2);
    // The GameObject stays alive, which shows that the task is tied to the component itself and
    // not just to its object.
    GameObject::Destroy(go->GetComponent<Looper>());
    Step(3);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

Task<> TicksNextFrame(int* ticks) {
    co_await Tasks::NextFrame();
    ++*ticks;
}

// The predicate returns false until the token is cancelled and then throws, so the wait can end
// only through the exception.
Task<> WaitsOnThrowingPredicate(CancellationToken token) {
    // A named awaiter: g++ 12 destroys temporaries of a co_await expression twice.
    WaitAwaiter wait = Tasks::WaitUntil([token] {
        token.ThrowIfCancellationRequested();
        return false;
    });
    co_await wait;
}

TEST_F(DestroyHazardTest, APredicateThatThrowsCancelsOnlyItsOwnTask) {
    int ticks = 0;
    CancellationSource source;
    Task<> waiting = WaitsOnThrowingPredicate(source.Token());
    // Started after the waiting task and due in the same frame, so an exception that escaped the
    // scheduler's walk could cost this task its tick.
    Task<> other = TicksNextFrame(&ticks);
    source.Cancel();
    EXPECT_NO_THROW(Step());
    Step();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(ticks, 1);
}

Task<int> SharedChild() {
    co_await Tasks::NextFrame();
    co_return 5;
}

Task<> AwaitShared(Task<int>* shared, int* out) { *out = co_await *shared; }

Task<std::string> MakeText() {
    co_await Tasks::NextFrame();
    co_return std::string("hello");
}

Task<> AwaitTwice(Task<std::string>* task, std::string* a, std::string* b) {
    *a = co_await *task;
    *b = co_await *task;
}

Task<> AwaitEmpty(Task<> empty, bool* after) {
    co_await empty;
    *after = true;
}

TEST_F(DestroyHazardTest, AwaitingTasksTwiceOrEmpty) {
    Task<int> shared = SharedChild();
    int a = 0;
    int b = 0;
    // Tasks run at once up to their first wait, so first is already registered as the awaiter of
    // shared when second tries. The refusal therefore shows before any Step.
    Task<> first = AwaitShared(&shared, &a);
    Task<> second = AwaitShared(&shared, &b);
    EXPECT_TRUE(second.IsFaulted()) << "a second awaiter at once is refused, not left hanging";
    EXPECT_THROW(second.Result(), std::logic_error);
    Step(2);
    EXPECT_EQ(a, 5);

    Task<std::string> text = MakeText();
    std::string x;
    std::string y;
    Task<> twice = AwaitTwice(&text, &x, &y);
    Step(2);
    EXPECT_EQ(x, "hello");
    EXPECT_EQ(y, "hello") << "a completed task gives its value again";
    EXPECT_EQ(text.Result(), "hello");

    bool after = false;
    // No Step follows: awaiting an empty task does not suspend, so the coroutine has set the flag
    // by the time the call returns.
    AwaitEmpty(Task<>{}, &after).Forget();
    EXPECT_TRUE(after) << "an empty task counts as complete";
}

} // namespace
} // namespace engine
