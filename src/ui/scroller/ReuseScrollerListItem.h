#pragma once

#include "ui/scroller/ReuseScrollerCellView.h"

namespace UI {

// A cell that shows one item of type T. The scroller calls MakeReusable() and then Bind() each time the cell is
// given an item, so what the cell did for its previous item ends first.
template <class T> class ReuseScrollerListItem : public ReuseScrollerCellView {
public:
    using DataType = T;

    virtual void Bind(const T& data) = 0;
    // Stops the routines started for the previous item (those that took CancellationTokenOnReuse()). A cell that
    // starts other work for an item ends it here too, after calling this.
    virtual void MakeReusable() { CancelReuseRoutines(); }
};

} // namespace UI
