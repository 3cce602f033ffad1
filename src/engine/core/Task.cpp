#include "engine/core/Task.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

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

} // namespace detail

namespace {

struct Waiter {
    std::coroutine_handle<> handle;
    WaitSpec request;
    bool* canceledFlag = nullptr;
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

bool IsReady(Waiter& waiter) {
    switch (waiter.request.kind) {
        case WaitKind::ScaledTime:
            return Time::ScaledTime() >= waiter.request.due;
        case WaitKind::UnscaledTime:
            return Time::UnscaledTime() >= waiter.request.due;
        case WaitKind::NextFrame:
            return Time::FrameCount() > waiter.request.frame;
        case WaitKind::Until:
            try {
                return waiter.request.until();
            } catch (const OperationCanceled&) {
                *waiter.canceledFlag = true;
                return true;
            } catch (const std::exception& e) {
                // A broken predicate would otherwise hold the task forever; it ends as cancelled.
                Log::Error("WaitUntil predicate threw: {}", e.what());
                *waiter.canceledFlag = true;
                return true;
            } catch (...) {
                Log::Error("WaitUntil predicate threw an exception of unknown type");
                *waiter.canceledFlag = true;
                return true;
            }
        case WaitKind::EndOfFrame:
            return true;
    }
    return true;
}

// One pass over the waiters present when it starts; waiters added meanwhile wait for the next pass.
void RunPass(std::vector<Waiter>& queue) {
    std::vector<Waiter> snapshot;
    snapshot.swap(queue);
    std::vector<Waiter> kept;
    for (Waiter& waiter : snapshot) {
        if (waiter.request.token.IsCancellationRequested()) {
            *waiter.canceledFlag = true;
            waiter.handle.resume();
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
    queue.push_back({handle, std::move(request), canceledFlag});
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
                *waiter.canceledFlag = true;
                waiter.handle.resume();
            }
        }
    }
    if (!q.tasks.empty() || !q.endOfFrame.empty()) {
        Log::Error("TaskScheduler: {} tasks kept waiting after cancel", q.tasks.size() + q.endOfFrame.size());
    }
    q.cancellingAll = false;
}

size_t TaskScheduler::PendingCount() { return Q().tasks.size() + Q().endOfFrame.size(); }

bool WaitAwaiter::await_ready() {
    if (Q().cancellingAll || request.token.IsCancellationRequested()) {
        canceled = true;
        return true;
    }
    if (request.kind == WaitKind::Until) {
        try {
            return request.until();
        } catch (const OperationCanceled&) {
            canceled = true;
            return true;
        } catch (const std::exception& e) {
            Log::Error("WaitUntil predicate threw: {}", e.what());
            canceled = true;
            return true;
        } catch (...) {
            Log::Error("WaitUntil predicate threw an exception of unknown type");
            canceled = true;
            return true;
        }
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
