#pragma once

#include "engine/core/Cancellation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

// The one rule: a coroutine that is a member of a component, or takes a component (pointer or reference) as its
// first parameter, belongs to that component. Once the component or its object is destroyed, the coroutine ends
// silently at its next suspension and is never resumed into its body again, whatever it waits for (a delay, a
// predicate, the end of the frame, another task). Never pass GetCancellationTokenOnDestroy() by hand; pass a
// CancellationToken only for another reason to stop (either one cancels). A free coroutine belongs to nothing:
// give it a token.
//
// Rules (pinned by TaskTest):
// - A task runs synchronously up to its first suspension (eager start).
// - Suspended tasks are resumed by the frame loop on the main thread, in the task phase that follows Update
//   (or, for EndOfFrame, in the end-of-frame phase), in the order they suspended.
// - A waiter registered during a phase is first examined in the next run of that phase.
// - A cancelled token wakes its waiter at the next run of its phase; the task sees OperationCanceled there and
//   ends silently unless it catches it.
// - An owner's death is no exception the task could catch: the task is ended where it waits, its locals are
//   destroyed and none of its code runs again (a catch block included), since the owner may be freed by then.
// - A task awaiting another task resumes as soon as that one completes. If its owner is gone by then, or dies
//   while it waits (noticed in the next task phase), it ends as cancelled instead; the awaited task is left to
//   run on by itself and resumes nobody.
// - An exception escaping a task is kept for whoever awaits the task; if nobody ever observes it, it is logged
//   when the task is dropped.
//
// g++ 12 destroys a lambda temporary inside a co_await expression twice: a WaitUntil predicate that captures
// anything with a destructor (a token, a shared pointer) is given a name before it is awaited:
// `WaitAwaiter w = Tasks::WaitUntil(...); co_await w;`. Keep awaitables plain objects and pass arguments to
// coroutines by value.

class Component;
template <class T> class Task;

namespace detail {

struct TaskStateBase {
    bool done = false;
    bool canceled = false;
    bool observed = false;
    std::exception_ptr error;
    // Cancelled when the component this coroutine belongs to is destroyed; empty for a free coroutine.
    CancellationToken owner;
    // The task awaiting this one, and its state: its owner decides whether it may be resumed.
    std::coroutine_handle<> continuation;
    std::shared_ptr<TaskStateBase> continuationState;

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
inline void SetContinuation(TaskStateBase& state, std::coroutine_handle<> handle,
                            std::shared_ptr<TaskStateBase> awaiting) {
    if (state.continuation) {
        throw std::logic_error("a task is awaited by two tasks at once");
    }
    state.continuation = handle;
    state.continuationState = std::move(awaiting);
}

// Ends a suspended task whose owner is gone without running any more of its code: it counts as cancelled, its
// frame (and with it its locals) is destroyed, and whoever awaits it goes on.
void EndForOwner(std::coroutine_handle<> handle, std::shared_ptr<TaskStateBase> state);
// What to resume once the task of `state` is complete: its awaiter, or nothing when there is none or when the
// awaiter's owner is gone (that one is then ended by EndForOwner). Unhooks the awaiter either way.
std::coroutine_handle<> TakeContinuation(TaskStateBase& state);

template <class T> struct TaskState : TaskStateBase { std::optional<T> value; };
template <> struct TaskState<void> : TaskStateBase {};

} // namespace detail

// What a suspended task waits for.
enum class WaitKind { ScaledTime, UnscaledTime, NextFrame, Until, EndOfFrame };

struct WaitSpec {
    WaitKind kind = WaitKind::NextFrame;
    double due = 0;    // time-based waits
    int64_t frame = 0; // NextFrame: the frame it was registered in
    std::function<bool()> until;
    CancellationToken token; // passed by the caller
    CancellationToken owner; // the destroy token of the component the awaiting task belongs to, set by the task
    std::shared_ptr<detail::TaskStateBase> task; // the awaiting task's state, set with owner

    bool IsCanceled() const { return token.IsCancellationRequested() || OwnerGone(); }
    bool OwnerGone() const { return owner.IsCancellationRequested(); }
};

// The suspended tasks and their resumption; driven by the frame loop.
class TaskScheduler {
public:
    static void Suspend(std::coroutine_handle<> handle, WaitSpec request, bool* canceledFlag);
    // A task whose owner can die, waiting on another task: the child resumes it when it completes; this watch
    // ends it (and unhooks it from the child) if the owner dies first, or wakes it as cancelled in CancelAll.
    static void WatchChild(std::coroutine_handle<> handle, std::shared_ptr<detail::TaskStateBase> child,
                           std::shared_ptr<detail::TaskStateBase> awaiting, bool* canceledFlag);
    static void RunTaskPhase();
    static void RunEndOfFramePhase();
    // Wakes every waiting task as cancelled until none is left (shutdown, tests).
    static void CancelAll();
    // Tasks waiting on the scheduler (a task waiting on a child counts once its owner can die).
    static size_t PendingCount();
};

// The plain awaitable behind every wait below.
class WaitAwaiter {
public:
    explicit WaitAwaiter(WaitSpec s) : request(std::move(s)) {}
    bool await_ready();
    void await_suspend(std::coroutine_handle<> handle) {
        TaskScheduler::Suspend(handle, std::move(request), &canceled);
    }
    void await_resume() const {
        if (canceled) {
            throw OperationCanceled{};
        }
    }
    // Called by the awaiting task's promise: the task ends where it waits when its owner dies.
    void BindTask(const std::shared_ptr<detail::TaskStateBase>& task) {
        request.owner = task->owner;
        request.task = task;
    }

private:
    WaitSpec request;
    bool canceled = false;
};

namespace detail {

CancellationToken DestroyTokenOf(const Component& owner);

template <class T, class = void> inline constexpr bool IsComplete = false;
template <class T> inline constexpr bool IsComplete<T, std::void_t<decltype(sizeof(T))>> = true;

// The owner's destroy token when the coroutine's first parameter (the object itself for a member coroutine) is a
// component, else none.
template <class P> CancellationToken OwnerTokenOf(const P& first) {
    using Target = std::remove_cv_t<std::conditional_t<std::is_pointer_v<P>, std::remove_pointer_t<P>, P>>;
    if constexpr (std::is_class_v<Target>) {
        // Only a complete type shows whether it is a component; an unseen one would leave the task unbound.
        static_assert(IsComplete<Target>, "a task's first parameter must be of a complete type: include its header");
        if constexpr (std::is_convertible_v<const Target*, const Component*>) {
            if constexpr (std::is_pointer_v<P>) {
                return first != nullptr ? DestroyTokenOf(*first) : CancellationToken{};
            } else {
                return DestroyTokenOf(first);
            }
        }
    }
    return {};
}

// Awaiting a task. With an owner, the owner's death ends the awaiting task, both before the child completes and
// after: the caller's code never runs once its owner is gone.
template <class T> struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    std::shared_ptr<TaskStateBase> awaiting; // the awaiting task's
    bool canceled = false;

    // Asked only while the awaiting task runs, when its owner's memory is still there: the cancellation unwinds.
    bool OwnerGone() const { return awaiting->owner.IsCancellationRequested(); }
    bool await_ready() const { return !state || state->done || OwnerGone(); }
    void await_suspend(std::coroutine_handle<> handle) {
        SetContinuation(*state, handle, awaiting);
        if (awaiting->owner.CanBeCanceled()) {
            TaskScheduler::WatchChild(handle, state, awaiting, &canceled);
        }
    }
    // A copy: the task may be awaited again once complete, or its Result read.
    T await_resume() {
        if (canceled || OwnerGone()) {
            throw OperationCanceled{};
        }
        if constexpr (std::is_void_v<T>) {
            if (state) {
                state->Rethrow();
            }
        } else {
            if (!state) {
                throw std::logic_error("awaited an empty task");
            }
            state->Rethrow();
            return *state->value;
        }
    }
};

template <class T> struct IsTask : std::false_type {};
template <class T> struct IsTask<Task<T>> : std::true_type {};

template <class T> struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    PromiseBase() = default;
    explicit PromiseBase(CancellationToken ownerToken) { state->owner = std::move(ownerToken); }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
            std::shared_ptr<TaskState<T>> keep = handle.promise().state;
            keep->done = true;
            handle.destroy();
            std::coroutine_handle<> next = TakeContinuation(*keep);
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

    // Every co_await passes here, so the owner's token reaches every suspension.
    WaitAwaiter& await_transform(WaitAwaiter& wait) {
        wait.BindTask(state);
        return wait;
    }
    WaitAwaiter& await_transform(WaitAwaiter&& wait) {
        wait.BindTask(state);
        return wait;
    }
    template <class U> TaskAwaiter<U> await_transform(const Task<U>& task) { return TaskAwaiter<U>{task.state, state}; }
    // Any other awaitable could hold a task past its owner's death: only engine waits and tasks are awaited.
    template <class A>
    requires(!IsTask<std::remove_cvref_t<A>>::value &&
             !std::is_same_v<std::remove_cvref_t<A>, WaitAwaiter>) void await_transform(A&&) = delete;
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
    template <class> friend struct PromiseBase;
    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}
    std::shared_ptr<TaskState<T>> state;
};

} // namespace detail

template <class T = void> class [[nodiscard]] Task : public detail::TaskHandle<T> {
public:
    struct promise_type : detail::PromiseBase<T> {
        promise_type() = default;
        // The compiler hands over the coroutine's parameters (the object first, for a member coroutine).
        template <class First, class... Rest>
        explicit promise_type(const First& first, const Rest&...)
            : detail::PromiseBase<T>(detail::OwnerTokenOf(first)) {}

        Task get_return_object() { return Task(this->state); }
        template <class U> void return_value(U&& value) { this->state->value.emplace(std::forward<U>(value)); }
    };

    Task() = default;

    // Only for a completed task; rethrows its exception or OperationCanceled.
    T Result() const {
        if (!this->state) {
            throw std::logic_error("Result of an empty task");
        }
        this->state->Rethrow();
        return *this->state->value;
    }

private:
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : detail::TaskHandle<T>(std::move(s)) {}
};

template <> class [[nodiscard]] Task<void> : public detail::TaskHandle<void> {
public:
    struct promise_type : detail::PromiseBase<void> {
        promise_type() = default;
        template <class First, class... Rest>
        explicit promise_type(const First& first, const Rest&...)
            : detail::PromiseBase<void>(detail::OwnerTokenOf(first)) {}

        Task get_return_object() { return Task(this->state); }
        void return_void() {}
    };

    Task() = default;

    void Result() const {
        if (state) {
            state->Rethrow();
        }
    }

    static Task CompletedTask();

private:
    explicit Task(std::shared_ptr<detail::TaskState<void>> s) : detail::TaskHandle<void>(std::move(s)) {}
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
