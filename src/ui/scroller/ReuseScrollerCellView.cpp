/*
 * Keeps one cancellation source for the item on show, made on demand and dropped after each
 * cancel, so the next reader gets a token that is not cancelled yet.
 */
#include "ui/scroller/ReuseScrollerCellView.h"

#include "engine/core/GameObject.h"

namespace UI {

void ReuseScrollerCellView::Awake() {
    UIBase::Awake();
    cellIdentifier = GetGameObject()->Name();
}

void ReuseScrollerCellView::OnDestroy() {
    CancelReuseRoutines();
    UIBase::OnDestroy();
}

engine::CancellationToken ReuseScrollerCellView::CancellationTokenOnReuse() {
    if (!reuseSource) {
        // Linked to the destroy token, so destroying the object cancels it too.
        reuseSource = std::make_unique<engine::CancellationSource>(
            engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()}));
    }
    return reuseSource->Token();
}

void ReuseScrollerCellView::CancelReuseRoutines() {
    if (reuseSource) {
        reuseSource->Cancel();
        reuseSource.reset();
    }
}

} // namespace UI
