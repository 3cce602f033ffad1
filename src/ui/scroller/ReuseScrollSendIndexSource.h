#pragma once

#include "ui/scroller/ReuseScrollDataSource.h"

#include <memory>

namespace UI {

// The empty source a scroller starts with and goes back to: no items; a cell asked for only logs its index.
class ReuseScrollSendIndexSource : public ReuseScrollDataSource {
public:
    // Shared by every scroller; it holds no state, so nothing is left in it between runs.
    static const std::shared_ptr<ReuseScrollSendIndexSource>& Instance();

    int Count() const override { return 0; }
    void ProvideData(engine::Transform* transform, int idx) override;
    void Destroy() override {}
};

} // namespace UI
