#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct CancelState {
    bool cancelled = false;
    std::vector<std::weak_ptr<CancelState>> linked; // sources that cancel when this one does
};
} // namespace detail

// Thrown inside a task at the suspension point where its token was found cancelled; the task machinery
// swallows it so a cancelled task ends silently.
struct OperationCanceled {};

class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return state && state->cancelled; }
    bool CanBeCanceled() const { return state != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) {
            throw OperationCanceled{};
        }
    }
    static CancellationToken None() { return {}; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> s) : state(std::move(s)) {}
    std::shared_ptr<detail::CancelState> state;
};

class CancellationSource {
public:
    CancellationSource() : state(std::make_shared<detail::CancelState>()) {}

    CancellationToken Token() const { return CancellationToken(state); }
    bool IsCancellationRequested() const { return state->cancelled; }
    // Cancels this source and every source linked to it. Waiting tasks wake at the next task phase.
    void Cancel();

    // A source that cancels when any of the given tokens' sources cancel (or when cancelled itself).
    static CancellationSource CreateLinked(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<detail::CancelState> state;
};

} // namespace engine
