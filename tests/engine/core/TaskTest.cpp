/*
 * Checks coroutine tasks against the frame loop: when a wait resumes, how values and exceptions
 * reach an awaiter, and what ends a task early. Coroutines and small components report through
 * counters, flags and logs that belong to the test, so the outcome stays readable after a
 * component's memory is gone. A test starts tasks, steps frames, and then reads those variables
 * together with the task's own state. A large group destroys an owner during a wait and requires
 * that its coroutine runs no further, ends as cancelled and leaves nothing pending.
 */
#include "engine/core/Task.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using TaskTest = testing_support::EngineFixture;

// The name is taken by value because the coroutine frame then keeps its own copy; a reference to
// the caller's temporary would dangle after the first wait. The log is only pointed to and must
// outlive the task. The .end entry appears only when the wait finishes normally, since a cancelled
// wait does not come back here.
Task<> Waits(std::vector<std::string>* log, std::string name, int ms, bool unscaled, CancellationToken token) {
    log->push_back(name + ".start");
    if (unscaled) {
        co_await Tasks::DelayUnscaled(ms, token);
    } else {
        co_await Tasks::Delay(ms, token);
    }
    log->push_back(name + ".end");
}

TEST_F(TaskTest, RunsEagerlyAndResumesInDueOrder) {
    std::vector<std::string> log;
    Task<> slow = Waits(&log, "slow", 100, false, {});
    Task<> fast = Waits(&log, "fast", 50, false, {});
    EXPECT_EQ(log, (std::vector<std::string>{"slow.start", "fast.start"})) << "eager start";
    // 0.06 s is past the 50 ms delay but short of the 100 ms one. The next 0.05 s brings the total
    // to 0.11 s, which completes both.
    StepSeconds(0.06);
    EXPECT_EQ(log.back(), "fast.end");
    EXPECT_FALSE(slow.IsCompleted());
    StepSeconds(0.05);
    EXPECT_TRUE(slow.IsCompletedSuccessfully());
}

TEST_F(TaskTest, TimeScaleZeroFreezesScaledButNotUnscaledDelays) {
    std::vector<std::string> log;
    Time::SetTimeScale(0);
    Task<> scaled = Waits(&log, "scaled", 100, false, {});
    Task<> unscaled = Waits(&log, "unscaled", 100, true, {});
    StepSeconds(1.0);
    EXPECT_FALSE(scaled.IsCompleted());
    EXPECT_TRUE(unscaled.IsCompleted());
    Time::SetTimeScale(1);
    // The second spent at scale 0 counted for nothing, so the scaled delay still needs its whole
    // 100 ms here.
    StepSeconds(0.11);
    EXPECT_TRUE(scaled.IsCompleted());
}

// Counts once before and once after the wait, so the test can tell a child that has started from
// one that has resumed.
Task<int> Child(int* steps) {
    ++*steps;
    co_await Tasks::NextFrame();
    ++*steps;
    co_return 7;
}

Task<> Parent(int* steps, int* result) {
    *result = co_await Child(steps);
    *result += co_await Child(steps);
}

TEST_F(TaskTest, NestedTasksReturnValuesAndNextFrameWaitsAFrame) {
    int steps = 0;
    int result = 0;
    Task<> parent = Parent(&steps, &result);
    // Both coroutines start eagerly: the call to Parent runs into the first Child and returns only
    // when that child reaches its wait.
    EXPECT_EQ(steps, 1);
    Step();
    EXPECT_EQ(steps, 3) << "first child resumed, second child started";
    Step();
    EXPECT_TRUE(parent.IsCompletedSuccessfully());
    // The second Step resumes the second child, and the parent adds its value to the first: 7 + 7
    // = 14.
    EXPECT_EQ(result, 14);
}

Task<> OwnedLoop(GameObject* owner, int* ticks, bool* reachedEnd) {
    CancellationToken token = owner->GetCancellationTokenOnDestroy();
    for (;;) {
        co_await Tasks::NextFrame(token);
        ++*ticks;
        // Leaving the loop takes more than 1000 ticks, far beyond what the test steps. A set
        // reachedEnd would therefore mean that the code after the loop ran, which cancellation has
        // to skip.
        if (*ticks > 1000) {
            break;
        }
    }
    *reachedEnd = true;
}

TEST_F(TaskTest, DestroyingTheOwnerCancelsSilently) {
    GameObject* owner = GameObject::Create("owner");
    int ticks = 0;
    bool reachedEnd = false;
    LogCapture capture;
    Task<> loop = OwnedLoop(owner, &ticks, &reachedEnd);
    Step(3);
    EXPECT_EQ(ticks, 3);
    GameObject::Destroy(owner);
    Step(3);
    EXPECT_EQ(ticks, 4) << "the deferred destroy lands after that frame's task phase";
    EXPECT_TRUE(loop.IsCanceled());
    EXPECT_FALSE(reachedEnd);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, LinkedSourceCancelsWithEitherParent) {
    CancellationSource a;
    CancellationSource b;
    CancellationSource linked = CancellationSource::CreateLinked({a.Token(), b.Token()});
    std::vector<std::string> log;
    Task<> waiting = Waits(&log, "w", 10000, false, linked.Token());
    Step();
    b.Cancel();
    // Cancelling b reaches the linked source at once but does not spread back up to a. The waiting
    // task notices only when the next frame runs.
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
    Step();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(log, std::vector<std::string>{"w.start"});
}

// The throw comes after a wait, so it happens while the scheduler is resuming the task and not
// inside the call that started it.
Task<> Throws() {
    co_await Tasks::NextFrame();
    throw std::runtime_error("boom in task");
}

Task<> CatchesChild(bool* caught) {
    try {
        co_await Throws();
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(TaskTest, ExceptionsReachTheAwaiterOrTheLog) {
    LogCapture capture;
    bool caught = false;
    // Two failing tasks run side by side. One is awaited by a coroutine that catches the
    // exception; the other has no awaiter, so the log is the only place its exception can go. That
    // is why exactly one error is expected.
    CatchesChild(&caught).Forget();
    Throws().Forget();
    Step();
    EXPECT_TRUE(caught);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom in task"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "the awaited exception is not logged";
}

Task<> WaitFlag(const bool* flag, int* doneFrame) {
    co_await Tasks::WaitUntil([flag] { return *flag; });
    *doneFrame = static_cast<int>(Time::FrameCount());
}

Task<> Starter(std::vector<int>* order) {
    // A task that starts tasks while the scheduler is resuming it: the new waits join the next pass.
    co_await Tasks::NextFrame();
    order->push_back(1);
    // The list is passed as a parameter and not captured. Parameters are copied into the coroutine
    // frame, while captures live in the lambda object, a temporary that is gone at the end of this
    // statement and would be read after the wait.
    [](std::vector<int>* o) -> Task<> {
        co_await Tasks::NextFrame();
        o->push_back(3);
    }(order).Forget();
    // This wait is queued after the one inside the lambda, so in the next frame 3 is pushed before
    // 2.
    co_await Tasks::NextFrame();
    order->push_back(2);
}

TEST_F(TaskTest, WaitUntilAndTasksStartedDuringResumption) {
    bool flag = false;
    int doneFrame = 0;
    Task<> w = WaitFlag(&flag, &doneFrame);
    Step(2);
    flag = true;
    Step();
    // Frames 1 and 2 found the flag clear. It was set before frame 3, so the wait ends within that
    // frame and records its number.
    EXPECT_EQ(doneFrame, 3);

    std::vector<int> order;
    Task<> s = Starter(&order);
    Step();
    EXPECT_EQ(order, std::vector<int>{1});
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2})) << "resumed in the order they suspended";
}

class FrameMark : public Component {
public:
    // Has to be set before the first frame, because both hooks use it without a null check.
    std::vector<std::string>* log = nullptr;
    bool updated = false;

protected:
    void Update() override {
        log->push_back("Update");
        updated = true;
    }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

// The predicate turns true in the first Update, so a task phase after Update lets this coroutine
// pass in the same frame. Its end-of-frame wait then also ends in that frame, which is why a
// single Step fills the log with all four entries.
Task<> MarksTaskPhases(FrameMark* mark, std::vector<std::string>* log) {
    co_await Tasks::WaitUntil([mark] { return mark->updated; });
    log->push_back("task");
    co_await Tasks::EndOfFrame();
    log->push_back("endOfFrame");
}

// Game code reads in LateUpdate what its tasks did after this frame's Update (a task phase moved after LateUpdate
// shows everything a frame late), and end-of-frame waits see the frame complete.
TEST_F(TaskTest, FrameOrderIsUpdateThenTasksThenLateUpdateThenEndOfFrame) {
    std::vector<std::string> log;
    auto* mark = GameObject::Create("m")->AddComponent<FrameMark>();
    mark->log = &log;
    Task<> t = MarksTaskPhases(mark, &log);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "task", "LateUpdate", "endOfFrame"}));
    EXPECT_TRUE(t.IsCompletedSuccessfully());
}

// Selects the wait a coroutine is suspended on when its owner dies. ChildTask awaits a free
// coroutine with a life of its own, while MemberChildTask awaits one that belongs to the same
// component and must end with it.
enum class WaitCase { ChildTask, MemberChildTask, Delay, DelayUnscaled, NextFrame, WaitUntil, EndOfFrame };

Task<> SlowChild(int milliseconds, bool* finished) {
    co_await Tasks::Delay(milliseconds);
    *finished = true;
}

// The failure comes only after the delay, which leaves time to destroy the awaiting parent first.
Task<int> SlowValue(int milliseconds, bool fail) {
    co_await Tasks::Delay(milliseconds);
    if (fail) {
        throw std::runtime_error("child failed after its parent");
    }
    co_return 42;
}

// With suspendFirst false there is no wait, so the victim is destroyed before this call returns
// and the caller then awaits a finished child. With true, the caller is already suspended when its
// owner goes.
Task<> DestroysThenReturns(GameObject* victim, bool suspendFirst) {
    if (suspendFirst) {
        co_await Tasks::NextFrame();
    }
    GameObject::DestroyImmediate(victim);
}

Task<> AwaitValue(Task<int> child, int* out) { *out = co_await child; }

// Its coroutines touch its own fields after every wait: resumed once freed, ASan reports a use-after-free.
class Sleeper : public Component {
public:
    int wakes = 0;
    int* wakesSeen = nullptr;

    Task<> WaitForever(WaitCase kind, bool* childFinished) {
        for (;;) {
            if (kind == WaitCase::ChildTask) {
                co_await SlowChild(1000, childFinished);
            } else if (kind == WaitCase::MemberChildTask) {
                co_await OneDelay();
            } else if (kind == WaitCase::Delay) {
                co_await Tasks::Delay(30);
            } else if (kind == WaitCase::DelayUnscaled) {
                co_await Tasks::DelayUnscaled(30);
            } else if (kind == WaitCase::NextFrame) {
                co_await Tasks::NextFrame();
            } else if (kind == WaitCase::WaitUntil) {
                // The frame number is captured anew for each wait, so the predicate fails during
                // the frame in which the wait began and holds from the next one.
                co_await Tasks::WaitUntil([frame = Time::FrameCount()] { return Time::FrameCount() > frame; });
            } else {
                co_await Tasks::EndOfFrame();
            }
            ++wakes;
            // The component's own counter dies with it, so this second one, kept by the test,
            // shows whether the loop ran on. It must be set before the first wait ends.
            ++*wakesSeen;
        }
    }
    Task<> OneDelay() {
        co_await Tasks::Delay(200);
        ++wakes;
    }
    Task<> AwaitGiven(Task<int> child, bool* after) {
        wakes += co_await child;
        *after = true;
    }
    Task<> WaitLong(CancellationToken token, bool* after) {
        co_await Tasks::Delay(100000, token);
        ++wakes;
        *after = true;
    }
    Task<> AwaitOwnDestruction(bool suspendFirst, bool* after) {
        co_await DestroysThenReturns(GetGameObject(), suspendFirst);
        ++wakes;
        *after = true;
    }
};

TEST_F(TaskTest, OwnerDestroyedDuringAnyWaitEndsTheTaskAtTheNextPhase) {
    struct Case {
        const char* name;
        WaitCase kind;
    };
    const std::vector<Case> cases{{"child task", WaitCase::ChildTask},
                                  {"member child task", WaitCase::MemberChildTask},
                                  {"delay", WaitCase::Delay},
                                  {"unscaled delay", WaitCase::DelayUnscaled},
                                  {"next frame", WaitCase::NextFrame},
                                  {"wait-until", WaitCase::WaitUntil},
                                  {"end of frame", WaitCase::EndOfFrame}};
    LogCapture capture;
    for (const Case& c : cases) {
        // Destroying just the component and destroying its whole object are separate routes, and
        // both have to end the task.
        for (bool componentOnly : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (componentOnly ? ", component destroyed" : ", object destroyed"));
            GameObject* go = GameObject::Create("owner");
            auto* sleeper = go->AddComponent<Sleeper>();
            int seen = 0;
            bool childFinished = false;
            sleeper->wakesSeen = &seen;
            Task<> task = sleeper->WaitForever(c.kind, &childFinished);
            // Three frames make 50 ms: the 30 ms delays have come round once, while the 200 ms and
            // 1000 ms children are still waiting.
            Step(3);
            if (componentOnly) {
                GameObject::Destroy(sleeper);
            } else {
                GameObject::Destroy(go);
            }
            Step(); // the destroy lands at the end of this frame, and the memory goes with it
            // Read only after the frame of the destroy, because the loop may still wake properly
            // in that frame before the destroy lands.
            const int atDestroy = seen;
            Step();
            EXPECT_TRUE(task.IsCanceled()) << "noticed in the first phase after the destroy";
            const bool childRunsOn = c.kind == WaitCase::ChildTask;
            EXPECT_EQ(TaskScheduler::PendingCount(), childRunsOn ? 1u : 0u);
            EXPECT_FALSE(childFinished);
            // Passes the end of the free child's 1000 ms, and is long enough to wake a shorter
            // delay that had wrongly been left alive.
            StepSeconds(1.1);
            EXPECT_EQ(seen, atDestroy) << "resumed into its body after its owner died";
            EXPECT_EQ(childFinished, childRunsOn) << "a free child runs on by itself";
            EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
        }
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "a cancelled task ends silently";
}

// Starts its task before it has an object, so its destroy token cannot be linked to the object's yet.
class StartsInConstructor : public Component {
public:
    explicit StartsInConstructor(int* seen) { Loop(seen).Forget(); }
    int wakes = 0;

private:
    Task<> Loop(int* seen) {
        for (;;) {
            co_await Tasks::NextFrame();
            ++wakes;
            ++*seen;
        }
    }
};

TEST_F(TaskTest, AComponentWithoutAnObjectStillEndsItsTasks) {
    // Never attached to an object, so no destroy runs for it: its own destruction cancels.
    auto loose = std::make_unique<Sleeper>();
    int seen = 0;
    bool childFinished = false;
    loose->wakesSeen = &seen;
    Task<> task = loose->WaitForever(WaitCase::NextFrame, &childFinished);
    Step();
    EXPECT_EQ(seen, 1);
    loose.reset();
    Step(2);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);

    int early = 0;
    GameObject* go = GameObject::Create("early");
    go->AddComponent<StartsInConstructor>(&early);
    Step();
    EXPECT_EQ(early, 1);
    GameObject::DestroyImmediate(go);
    Step(3);
    EXPECT_EQ(early, 1) << "the object's destroy must end a task its component started before it was attached";
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, ChildTaskOutlivesItsAwaitingParent) {
    GameObject* go = GameObject::Create("owner");
    auto* sleeper = go->AddComponent<Sleeper>();
    Task<int> child = SlowValue(500, false);
    bool after = false;
    // The parent gets a copy of the handle, and child still refers to the same coroutine. This
    // lets the test hand it to a second awaiter once the first is dead.
    Task<> parent = sleeper->AwaitGiven(child, &after);
    Step();
    GameObject::Destroy(go);
    Step(2);
    EXPECT_TRUE(parent.IsCanceled());
    EXPECT_FALSE(child.IsCompleted());
    int value = 0;
    Task<> second = AwaitValue(child, &value);
    EXPECT_FALSE(second.IsFaulted()) << "the child still counted its dead parent as its awaiter";
    // About 50 ms have gone by since the child started, so 0.6 s takes it past its 500 ms.
    StepSeconds(0.6);
    EXPECT_TRUE(child.IsCompletedSuccessfully());
    EXPECT_EQ(value, 42) << "the child's completion resumed its new awaiter, not the freed parent";
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(after);

    // Nobody is left to observe a child that fails after its parent died: its exception reaches the log.
    LogCapture capture;
    GameObject* other = GameObject::Create("other");
    bool otherAfter = false;
    other->AddComponent<Sleeper>()->AwaitGiven(SlowValue(500, true), &otherAfter).Forget();
    Step();
    GameObject::Destroy(other);
    StepSeconds(0.6);
    EXPECT_FALSE(otherAfter);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "child failed after its parent"));
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

TEST_F(TaskTest, ChildThatDestroysItsCallersOwnerEndsTheCaller) {
    for (bool suspendFirst : {false, true}) {
        SCOPED_TRACE(suspendFirst ? "child completes later" : "child completes at once");
        GameObject* go = GameObject::Create("owner");
        bool after = false;
        // When the child completes at once, the object is already destroyed by the time this call
        // returns, so from here on only the task and the test's own flag are read.
        Task<> task = go->AddComponent<Sleeper>()->AwaitOwnDestruction(suspendFirst, &after);
        Step();
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_FALSE(after) << "the caller ran on after its child destroyed the caller's owner";
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
    }
}

// Game code may catch a cancellation to tidy up after a stopped wait. Once the owner is gone, no code of its
// coroutine may run, not even a catch block: the owner's memory may be freed already.
class Tidier : public Component {
public:
    int* ranAfterDeath = nullptr;

    Task<> CatchAround(WaitCase kind, Task<int> child) {
        int* ran = ranAfterDeath;
        try {
            if (kind == WaitCase::Delay) {
                co_await Tasks::Delay(100000);
            } else if (kind == WaitCase::MemberChildTask) {
                co_await MemberValue();
            } else {
                co_await child;
            }
        } catch (...) {
            // Only the local copy is touched, so a failure shows as a count rather than a use-after-free.
            ++*ran;
        }
        // Reached after a normal return as well as after the catch block, so either way of running
        // on makes the count differ from zero.
        ++*ran;
    }
    Task<int> MemberValue() {
        co_await Tasks::Delay(100000);
        co_return 1;
    }
};

TEST_F(TaskTest, NoCodeOfAnOwnedTaskRunsOnceItsOwnerIsGone) {
    struct Case {
        const char* name;
        WaitCase kind;
        // The child's delay ends in the first task phase after the destroy, ahead of the parent's watch.
        bool childCompletesFirst;
    };
    const std::vector<Case> cases{{"delay", WaitCase::Delay, false},
                                  {"member child task", WaitCase::MemberChildTask, false},
                                  {"free child, owner noticed first", WaitCase::ChildTask, false},
                                  {"free child that completes before the owner is noticed", WaitCase::ChildTask, true}};
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("owner");
        auto* tidier = go->AddComponent<Tidier>();
        int ran = 0;
        tidier->ranAfterDeath = &ran;
        // 40 ms: due in the third frame of 1/60 s, the first task phase after the destroy.
        Task<int> child = SlowValue(c.childCompletesFirst ? 40 : 100000, false);
        Task<> task = tidier->CatchAround(c.kind, child);
        Step();
        GameObject::Destroy(go);
        Step(); // the destroy lands at the end of this frame, and the memory goes with it
        Step();
        EXPECT_EQ(ran, 0) << "the coroutine ran on after its owner died";
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_EQ(child.IsCompleted(), c.childCompletesFirst);
        // Except in the last case, the child still has most of its 100 s delay ahead of it.
        // Cancelling it here keeps it out of the next case.
        TaskScheduler::CancelAll();
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << "a cancelled task ends silently";
}

// OnDestroy may start a coroutine of its own (a farewell animation, a last save): it belongs to a component that is
// going, and must end at its first wait rather than run on once the memory is gone.
class StartsOnDestroy : public Component {
public:
    int* ranAfterDeath = nullptr;
    bool tokenFirst = false;
    int wakes = 0;

    Task<> Loop() {
        for (;;) {
            co_await Tasks::NextFrame();
            ++wakes;
        }
    }

protected:
    void Awake() override {
        if (tokenFirst) {
            Loop().Forget(); // makes the destroy token before the destroy, so it is cancelled only after OnDestroy
        }
    }
    void OnDestroy() override { Farewell().Forget(); }

private:
    Task<> Farewell() {
        // Copied while the component is still alive inside OnDestroy. After the first wait the
        // member may be gone, so the count goes through this copy.
        int* ran = ranAfterDeath;
        co_await SlowValue(50, false);
        ++*ran;
        co_await Tasks::NextFrame();
        ++wakes;
        ++*ran;
    }
};

TEST_F(TaskTest, ATaskStartedInOnDestroyEndsAtItsFirstWait) {
    enum class How { Deferred, Immediate, Shutdown };
    for (How how : {How::Deferred, How::Immediate, How::Shutdown}) {
        for (bool tokenFirst : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(how)) + (tokenFirst ? ", token made first" : ""));
            int ran = 0;
            GameObject* go = GameObject::Create("owner");
            // On an active object, AddComponent would run Awake at once, before the two fields
            // below are set. Adding the component while inactive postpones Awake to
            // SetActive(true), when it can read tokenFirst.
            go->SetActive(false);
            auto* part = go->AddComponent<StartsOnDestroy>();
            part->ranAfterDeath = &ran;
            part->tokenFirst = tokenFirst;
            go->SetActive(true);
            Step(2);
            // Confirms the set-up: wakes can have risen by now only if Awake started Loop, and
            // thereby made the token early.
            ASSERT_EQ(part->wakes > 0, tokenFirst);
            if (how == How::Deferred) {
                GameObject::Destroy(go);
            } else if (how == How::Immediate) {
                GameObject::DestroyImmediate(go);
            } else {
                Engine::Shutdown();
                // The engine has to be up again for the frames stepped below and for the cases
                // that follow.
                ASSERT_TRUE(RestartEngine());
            }
            // Far longer than the 50 ms child that Farewell awaits, so a coroutine wrongly left
            // alive would have resumed by now.
            StepSeconds(0.5);
            EXPECT_EQ(ran, 0) << "the coroutine ran on after its owner died";
            EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
        }
    }
}

TEST_F(TaskTest, ExplicitTokenAndOwnerBothCancel) {
    for (bool cancelToken : {true, false}) {
        SCOPED_TRACE(cancelToken ? "token cancelled" : "owner destroyed");
        GameObject* go = GameObject::Create("owner");
        auto* sleeper = go->AddComponent<Sleeper>();
        CancellationSource source;
        bool after = false;
        Task<> task = sleeper->WaitLong(source.Token(), &after);
        Step();
        if (cancelToken) {
            source.Cancel();
        } else {
            GameObject::Destroy(go);
        }
        Step(2);
        EXPECT_TRUE(task.IsCanceled());
        EXPECT_FALSE(after);
        EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
        // Only in this case is the object still alive, so only here may sleeper be read.
        // Cancelling the token must have ended the task without destroying the component, which is
        // then removed before the next pass.
        if (cancelToken) {
            EXPECT_FALSE(sleeper->IsDestroyed());
            GameObject::Destroy(go);
            Step();
        }
    }
}

// The owner is not used in the body; its type and place in the parameter list are what bind the
// task to the component. The stop token is there because an unbound loop would otherwise go on
// after the owner is destroyed.
Task<> TicksFor(Sleeper* owner, int* ticks, CancellationToken stop) {
    (void)owner;
    for (;;) {
        co_await Tasks::NextFrame(stop);
        ++*ticks;
    }
}

Task<> TicksForRef(Sleeper& owner, int* ticks, CancellationToken stop) {
    (void)owner;
    for (;;) {
        co_await Tasks::NextFrame(stop);
        ++*ticks;
    }
}

// The component comes second here, so the task is not bound to it and keeps ticking after the
// destroy.
Task<> TicksWith(int* ticks, Sleeper* owner, CancellationToken stop) {
    (void)owner;
    for (;;) {
        co_await Tasks::NextFrame(stop);
        ++*ticks;
    }
}

TEST_F(TaskTest, AFreeCoroutineBelongsToTheComponentItTakesFirst) {
    struct Case {
        const char* name;
        // One signature lets the table hold coroutines with different parameter lists. The lambdas
        // stored here contain no co_await and merely forward, so binding depends on the parameters
        // of the coroutine they call, not on their own.
        std::function<Task<>(Sleeper*, int*, CancellationToken)> start;
        bool bound;
    };
    const std::vector<Case> cases{
        {"pointer first", [](Sleeper* s, int* t, CancellationToken c) { return TicksFor(s, t, c); }, true},
        {"reference first", [](Sleeper* s, int* t, CancellationToken c) { return TicksForRef(*s, t, c); }, true},
        {"null pointer first", [](Sleeper*, int* t, CancellationToken c) { return TicksFor(nullptr, t, c); }, false},
        {"component second", [](Sleeper* s, int* t, CancellationToken c) { return TicksWith(t, s, c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("owner");
        auto* sleeper = go->AddComponent<Sleeper>();
        CancellationSource stop;
        int ticks = 0;
        Task<> task = c.start(sleeper, &ticks, stop.Token());
        Step(2);
        GameObject::Destroy(go);
        Step(3);
        EXPECT_EQ(task.IsCanceled(), c.bound);
        // Two ticks come before the destroy and one more in the frame where it lands, so a bound
        // task stops at 3. An unbound one ticks through all three later frames: 2 + 3 = 5.
        EXPECT_EQ(ticks, c.bound ? 3 : 5);
        stop.Cancel();
        Step();
        EXPECT_TRUE(task.IsCanceled());
    }
}

TEST_F(TaskTest, ShutdownDrainsWaitingTasks) {
    std::vector<std::string> log;
    Task<> waiting = Waits(&log, "w", 100000, false, {});
    bool after = false;
    Task<int> child = SlowValue(100000, false);
    Task<> parent = GameObject::Create("owner")->AddComponent<Sleeper>()->AwaitGiven(child, &after);
    // No frame runs after this call, so the checks below require cancellation to be complete when
    // it returns, both for a plain delay and for a parent together with the child it awaits.
    TaskScheduler::CancelAll();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_TRUE(parent.IsCanceled());
    EXPECT_TRUE(child.IsCanceled());
    EXPECT_FALSE(after);
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

} // namespace
} // namespace engine
