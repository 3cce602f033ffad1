/*
 * Passes a cancel from one source down to the sources linked to it, depth first, through weak
 * links that don't keep those sources alive.
 */
#include "engine/core/Cancellation.h"

namespace engine {
namespace {

void CancelState(const std::shared_ptr<detail::CancelState>& state) {
    if (state->cancelled) {
        return;
    }
    // Set before the children are visited, so a source reached a second time returns at once.
    state->cancelled = true;
    auto linked = std::move(state->linked);
    for (auto& weak : linked) {
        if (auto child = weak.lock()) {
            CancelState(child);
        }
    }
}

} // namespace

void CancellationSource::Cancel() { CancelState(state); }

CancellationSource CancellationSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
    CancellationSource source;
    for (const CancellationToken& token : tokens) {
        // A default token has no source behind it and can never cancel.
        if (!token.state) {
            continue;
        }
        if (token.state->cancelled) {
            // A parent that is already cancelled won't notify anyone again, so the new source
            // starts out cancelled.
            source.state->cancelled = true;
        } else {
            // Short-lived linked sources on a long-lived parent would otherwise pile up for its whole life.
            std::erase_if(token.state->linked, [](const std::weak_ptr<detail::CancelState>& w) { return w.expired(); });
            token.state->linked.push_back(source.state);
        }
    }
    return source;
}

} // namespace engine
