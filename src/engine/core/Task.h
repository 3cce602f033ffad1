#pragma once

#include "engine/core/Cancellation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

// Cooperative tasks on the frame loop.
//
// Rules (pinned by TaskTest):
// - A task runs synchronously up to its first suspension (eager start).
// - Suspended tasks are resumed by the frame loop on the main thread, in the task phase that follows Update
//   (or, for EndOfFrame, in the end-of-frame phase), in the order they suspended.
// - A waiter registered during a phase is first examined in the next run of that phase.
// - A cancelled token wakes its waiter at the next run of its phase; the task sees OperationCanceled there and
//   ends silently unless it catches it.
// - An exception escaping a task is kept for whoever awaits the task; if nobody ever observes it, it is logged
//   when the task is dropped.
//
// g++ 12 mishandles temporaries inside co_await expressions and lambda coroutines: keep awaitables plain
// objects, pass arguments to coroutines by value, and give a WaitUntil whose predicate owns anything (a token, a
// shared pointer) a name before awaiting it: `WaitAwaiter w = Tasks::WaitUntil(...); co_await w;`.

namespace detail {

struct TaskStateBase {
    bool done = false;
    bool canceled = false;
    bool observed = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();
    void Rethrow() {
        observed = true;
        if (canceled) {
            throw OperationCanceled{};
        }
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

// One task resumes one awaiter; a second one would silently never wake, so it is refused at once.
inline void SetContinuation(TaskStateBase& state, std::coroutine_handle<> handle) {
    if (state.continuation) {
        throw std::logic_error("a task is awaited by two tasks at once");
    }
    state.continuation = handle;
}

template <class T> struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <> struct TaskState<void> : TaskStateBase {};

template <class T> struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
            std::shared_ptr<TaskState<T>> keep = handle.promise().state;
            keep->done = true;
            std::coroutine_handle<> next = keep->continuation;
            handle.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept {
        try {
            throw;
        } catch (const OperationCanceled&) {
            state->canceled = true;
        } catch (...) {
            state->error = std::current_exception();
        }
    }
};

// What Task<T> and Task<void> share: the state and the questions about it. An empty task counts as complete.
template <class T> class TaskHandle {
public:
    bool IsValid() const { return state != nullptr; }
    bool IsCompleted() const { return !state || state->done; }
    bool IsCanceled() const { return state && state->canceled; }
    bool IsFaulted() const { return state && state->error != nullptr; }
    bool IsCompletedSuccessfully() const { return state && state->done && !state->canceled && !state->error; }
    // Lets the task run on its own; its exception, if any, is logged.
    void Forget() { state.reset(); }

protected:
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}
    std::shared_ptr<TaskState<T>> state;
};

} // namespace detail

template <class T = void> class [[nodiscard]] Task : public detail::TaskHandle<T> {
public:
    struct promise_type : detail::PromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
        template <class U> void return_value(U&& value) { this->state->value.emplace(std::forward<U>(value)); }
    };

    Task() = default;

    // Only for a completed task; rethrows its exception or OperationCanceled.
    T Result() const {
        RequireState();
        this->state->Rethrow();
        return *this->state->value;
    }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const noexcept { return !state || state->done; }
            void await_suspend(std::coroutine_handle<> handle) { detail::SetContinuation(*state, handle); }
            // A copy: the task may be awaited again once complete, or its Result read.
            T await_resume() {
                if (!state) {
                    throw std::logic_error("awaited an empty task");
                }
                state->Rethrow();
                return *state->value;
            }
        };
        return Awaiter{this->state};
    }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : detail::TaskHandle<T>(std::move(s)) {}
    void RequireState() const {
        if (!this->state) {
            throw std::logic_error("Result of an empty task");
        }
    }
};

template <> class [[nodiscard]] Task<void> : public detail::TaskHandle<void> {
public:
    struct promise_type : detail::PromiseBase<void> {
        Task get_return_object() { return Task(this->state); }
        void return_void() {}
    };

    Task() = default;

    void Result() const {
        if (state) {
            state->Rethrow();
        }
    }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<void>> state;
            bool await_ready() const noexcept { return !state || state->done; }
            void await_suspend(std::coroutine_handle<> handle) { detail::SetContinuation(*state, handle); }
            void await_resume() {
                if (state) {
                    state->Rethrow();
                }
            }
        };
        return Awaiter{state};
    }

    static Task CompletedTask();

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : detail::TaskHandle<void>(std::move(s)) {}
};

// What a suspended task waits for.
enum class WaitKind { ScaledTime, UnscaledTime, NextFrame, Until, EndOfFrame };

struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    double due = 0;        // time-based waits
    int64_t frame = 0;     // NextFrame: the frame it was registered in
    std::function<bool()> until;
    CancellationToken token;
};

// The suspended tasks and their resumption; driven by the frame loop.
class TaskScheduler {
public:
    static void Suspend(std::coroutine_handle<> handle, WaitSpec request, bool* canceledFlag);
    static void RunTaskPhase();
    static void RunEndOfFramePhase();
    // Wakes every waiting task as cancelled until none is left (shutdown, tests).
    static void CancelAll();
    static size_t PendingCount();
};

// The plain awaitable behind every wait below.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitSpec s) : request(std::move(s)) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle) { TaskScheduler::Suspend(handle, std::move(request), &canceled); }
    void await_resume() const {
        if (canceled) {
            throw OperationCanceled{};
        }
    }

private:
    WaitSpec request;
    bool canceled = false;
};

namespace Tasks {
// Milliseconds of scaled time (a time scale of 0 holds it).
WaitAwaiter Delay(int milliseconds, CancellationToken token = {});
// Milliseconds of unscaled time.
WaitAwaiter DelayUnscaled(int milliseconds, CancellationToken token = {});
WaitAwaiter NextFrame(CancellationToken token = {});
WaitAwaiter EndOfFrame(CancellationToken token = {});
// Completes at once when the predicate already holds, else in the first task phase where it does.
WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
} // namespace Tasks

} // namespace engine
