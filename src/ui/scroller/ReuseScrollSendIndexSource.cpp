/*
 * Implements the shared data source a scroller holds while it has no list.
 */
#include "ui/scroller/ReuseScrollSendIndexSource.h"

#include "engine/core/Log.h"

namespace UI {

const std::shared_ptr<ReuseScrollSendIndexSource>& ReuseScrollSendIndexSource::Instance() {
    // Created on the first call; this static reference keeps it alive after scrollers drop theirs.
    static const auto instance = std::make_shared<ReuseScrollSendIndexSource>();
    return instance;
}

void ReuseScrollSendIndexSource::ProvideData(engine::Transform* transform, int idx) {
    (void)transform;
    engine::Log::Info("idx: {}", idx);
}

} // namespace UI
