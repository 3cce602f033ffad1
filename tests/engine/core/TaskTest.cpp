#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using TaskTest = testing_support::EngineFixture;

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
    StepSeconds(0.11);
    EXPECT_TRUE(scaled.IsCompleted());
}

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
    EXPECT_EQ(steps, 1);
    Step();
    EXPECT_EQ(steps, 3) << "first child resumed, second child started";
    Step();
    EXPECT_TRUE(parent.IsCompletedSuccessfully());
    EXPECT_EQ(result, 14);
}

Task<> OwnedLoop(GameObject* owner, int* ticks, bool* reachedEnd) {
    CancellationToken token = owner->GetCancellationTokenOnDestroy();
    for (;;) {
        co_await Tasks::NextFrame(token);
        ++*ticks;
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
    EXPECT_TRUE(linked.IsCancellationRequested());
    EXPECT_FALSE(a.IsCancellationRequested());
    Step();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(log, std::vector<std::string>{"w.start"});
}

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
    [](std::vector<int>* o) -> Task<> {
        co_await Tasks::NextFrame();
        o->push_back(3);
    }(order).Forget();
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
    EXPECT_EQ(doneFrame, 3);

    std::vector<int> order;
    Task<> s = Starter(&order);
    Step();
    EXPECT_EQ(order, std::vector<int>{1});
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2})) << "resumed in the order they suspended";
}

Task<> EndOfFrameMark(std::vector<std::string>* log) {
    co_await Tasks::EndOfFrame();
    log->push_back("endOfFrame");
}

class UpdateMark : public Component {
public:
    std::vector<std::string>* log = nullptr;

protected:
    void LateUpdate() override { log->push_back("late"); }
};

TEST_F(TaskTest, EndOfFrameRunsAfterLateUpdate) {
    std::vector<std::string> log;
    GameObject::Create("m")->AddComponent<UpdateMark>()->log = &log;
    Task<> t = EndOfFrameMark(&log);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "endOfFrame"}));
}

TEST_F(TaskTest, ShutdownDrainsWaitingTasks) {
    std::vector<std::string> log;
    Task<> waiting = Waits(&log, "w", 100000, false, {});
    TaskScheduler::CancelAll();
    EXPECT_TRUE(waiting.IsCanceled());
    EXPECT_EQ(TaskScheduler::PendingCount(), 0u);
}

} // namespace
} // namespace engine
