#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace detail {

TaskStateBase::~TaskStateBase() {
    if (error && !observed) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("Unobserved exception in task: {}", e.what());
        } catch (...) {
            Log::Error("Unobserved exception in task of unknown type");
        }
    }
}

CancellationToken DestroyTokenOf(const Component& owner) { return owner.GetCancellationTokenOnDestroy(); }

void EndForOwner(std::coroutine_handle<> handle, std::shared_ptr<TaskStateBase> state) {
    state->canceled = true;
    state->done = true;
    handle.destroy();
    if (std::coroutine_handle<> next = TakeContinuation(*state)) {
        next.resume();
    }
}

std::coroutine_handle<> TakeContinuation(TaskStateBase& state) {
    std::coroutine_handle<> next = std::exchange(state.continuation, nullptr);
    std::shared_ptr<TaskStateBase> awaiting = std::move(state.continuationState);
    if (next && awaiting && awaiting->owner.IsCancellationRequested()) {
        EndForOwner(next, std::move(awaiting));
        return nullptr;
    }
    return next;
}

} // namespace detail

namespace {

struct Waiter {
    std::coroutine_handle<> handle;
    WaitSpec request;
    bool* canceledFlag = nullptr;
    // Set for a task waiting on a child task: only its owner's death ends it here.
    std::shared_ptr<detail::TaskStateBase> child;
};

struct Queues {
    std::vector<Waiter> tasks;      // every kind but EndOfFrame
    std::vector<Waiter> endOfFrame;
    bool cancellingAll = false;
};

Queues& Q() {
    static Queues queues;
    return queues;
}

// Cancelled rather than dropped, so every waiting coroutine unwinds and frees its frame.
const bool registered = Runtime::RegisterReset(
    "TaskScheduler", [] { TaskScheduler::CancelAll(); }, Runtime::Phase::Engine);

// A predicate that throws would otherwise hold its task forever (or unwind the scheduler): it ends the wait as
// cancelled, logged unless it threw the cancellation itself.
bool PollUntil(const std::function<bool()>& until, bool& canceled) {
    try {
        return until();
    } catch (const OperationCanceled&) {
    } catch (const std::exception& e) {
        Log::Error("WaitUntil predicate threw: {}", e.what());
    } catch (...) {
        Log::Error("WaitUntil predicate threw an exception of unknown type");
    }
    canceled = true;
    return true;
}

bool IsReady(Waiter& waiter) {
    switch (waiter.request.kind) {
        case WaitKind::ScaledTime:
            return Time::ScaledTime() >= waiter.request.due;
        case WaitKind::UnscaledTime:
            return Time::UnscaledTime() >= waiter.request.due;
        case WaitKind::NextFrame:
            return Time::FrameCount() > waiter.request.frame;
        case WaitKind::Until:
            return PollUntil(waiter.request.until, *waiter.canceledFlag);
        case WaitKind::EndOfFrame:
            return true;
    }
    return true;
}

// A watch whose child completed is spent: the child resumed its parent itself, which may be gone by now.
bool IsSpent(const Waiter& waiter) { return waiter.child && waiter.child->done; }

// Ends the waiter as cancelled. A parent is first unhooked from its child, which runs on and resumes nobody. One
// whose owner is gone runs no more of its code; any other wakes to OperationCanceled.
void EndCanceled(Waiter& waiter) {
    if (waiter.child) {
        waiter.child->continuation = nullptr;
        waiter.child->continuationState.reset();
    }
    if (waiter.request.OwnerGone() && waiter.request.task) {
        detail::EndForOwner(waiter.handle, std::move(waiter.request.task));
        return;
    }
    *waiter.canceledFlag = true;
    waiter.handle.resume();
}

// One pass over the waiters present when it starts; waiters added meanwhile wait for the next pass.
void RunPass(std::vector<Waiter>& queue) {
    std::vector<Waiter> snapshot;
    snapshot.swap(queue);
    std::vector<Waiter> kept;
    for (Waiter& waiter : snapshot) {
        if (IsSpent(waiter)) {
            continue;
        }
        if (waiter.request.IsCanceled()) {
            EndCanceled(waiter);
        } else if (waiter.child) {
            kept.push_back(std::move(waiter));
        } else if (IsReady(waiter)) {
            waiter.handle.resume();
        } else {
            kept.push_back(std::move(waiter));
        }
    }
    // Older waiters keep their place ahead of the ones that suspended during this pass.
    kept.insert(kept.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue.swap(kept);
}

} // namespace

void TaskScheduler::Suspend(std::coroutine_handle<> handle, WaitSpec request, bool* canceledFlag) {
    Queues& q = Q();
    auto& queue = request.kind == WaitKind::EndOfFrame ? q.endOfFrame : q.tasks;
    queue.push_back({handle, std::move(request), canceledFlag, nullptr});
}

void TaskScheduler::WatchChild(std::coroutine_handle<> handle, std::shared_ptr<detail::TaskStateBase> child,
                               std::shared_ptr<detail::TaskStateBase> awaiting, bool* canceledFlag) {
    WaitSpec request;
    request.owner = awaiting->owner;
    request.task = std::move(awaiting);
    Q().tasks.push_back({handle, std::move(request), canceledFlag, std::move(child)});
}

void TaskScheduler::RunTaskPhase() { RunPass(Q().tasks); }

void TaskScheduler::RunEndOfFramePhase() { RunPass(Q().endOfFrame); }

void TaskScheduler::CancelAll() {
    Queues& q = Q();
    q.cancellingAll = true;
    // A task that catches the cancel and waits again is woken again; the bound guards against one that loops.
    for (int round = 0; round < 1000 && (!q.tasks.empty() || !q.endOfFrame.empty()); ++round) {
        for (auto* queue : {&q.tasks, &q.endOfFrame}) {
            std::vector<Waiter> snapshot;
            snapshot.swap(*queue);
            for (Waiter& waiter : snapshot) {
                if (!IsSpent(waiter)) {
                    EndCanceled(waiter);
                }
            }
        }
    }
    if (!q.tasks.empty() || !q.endOfFrame.empty()) {
        Log::Error("TaskScheduler: {} tasks kept waiting after cancel", q.tasks.size() + q.endOfFrame.size());
    }
    q.cancellingAll = false;
}

size_t TaskScheduler::PendingCount() {
    const Queues& q = Q();
    auto live = [](const Waiter& waiter) { return !IsSpent(waiter); };
    return static_cast<size_t>(std::count_if(q.tasks.begin(), q.tasks.end(), live)) + q.endOfFrame.size();
}

bool WaitAwaiter::await_ready() {
    if (Q().cancellingAll || request.IsCanceled()) {
        canceled = true;
        return true;
    }
    if (request.kind == WaitKind::Until) {
        return PollUntil(request.until, canceled);
    }
    return false;
}

Task<void> Task<void>::CompletedTask() { co_return; }

namespace Tasks {

WaitAwaiter Delay(int milliseconds, CancellationToken token) {
    WaitSpec request;
    request.kind = WaitKind::ScaledTime;
    request.due = Time::ScaledTime() + milliseconds / 1000.0;
    request.token = std::move(token);
    return WaitAwaiter(std::move(request));
}

WaitAwaiter DelayUnscaled(int milliseconds, CancellationToken token) {
    WaitSpec request;
    request.kind = WaitKind::UnscaledTime;
    request.due = Time::UnscaledTime() + milliseconds / 1000.0;
    request.token = std::move(token);
    return WaitAwaiter(std::move(request));
}

WaitAwaiter NextFrame(CancellationToken token) {
    WaitSpec request;
    request.kind = WaitKind::NextFrame;
    request.frame = Time::FrameCount();
    request.token = std::move(token);
    return WaitAwaiter(std::move(request));
}

WaitAwaiter EndOfFrame(CancellationToken token) {
    WaitSpec request;
    request.kind = WaitKind::EndOfFrame;
    request.token = std::move(token);
    return WaitAwaiter(std::move(request));
}

WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    WaitSpec request;
    request.kind = WaitKind::Until;
    request.until = std::move(predicate);
    request.token = std::move(token);
    return WaitAwaiter(std::move(request));
}

} // namespace Tasks
} // namespace engine
