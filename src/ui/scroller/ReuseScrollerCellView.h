#pragma once

#include "engine/core/Cancellation.h"
#include "engine/ui/RecyclingCell.h"
#include "ui/framework/UIBase.h"

#include <memory>

namespace UI {

// The cell of a ReuseScroller: a UI part (its template's children bound by name when it is created) that the
// recycling scroll view shows and reuses. Its identifier is its object's name when it is created, so cells made
// from one template share it even after binding renames them.
class ReuseScrollerCellView : public UIBase, public engine::RecyclingCell {
public:
    // A source for the routines the cell runs for the item it shows: cancelled when the cell is given another
    // item (MakeReusable) and when the cell is destroyed. Made on first read after each cancel.
    engine::CancellationToken CancellationTokenOnReuse();

protected:
    // The name binding, then the identifier.
    void Awake() override;
    void OnDestroy() override;

    // Ends the routines of the item shown so far.
    void CancelReuseRoutines();

private:
    std::unique_ptr<engine::CancellationSource> reuseSource;
};

} // namespace UI
