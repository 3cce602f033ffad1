#pragma once

namespace engine {

class RecyclingCell;
class RecyclingScrollView;

// Where a RecyclingScrollView takes its list from. The view asks for the count and every size when it reloads
// or resizes, and for a cell only when a data index comes into view.
class IRecyclingScrollViewDelegate {
public:
    virtual ~IRecyclingScrollViewDelegate() = default;
    virtual int GetNumberOfCells(RecyclingScrollView& scroller) = 0;
    // Along the scroll axis, in canvas units.
    virtual float GetCellViewSize(RecyclingScrollView& scroller, int dataIndex) = 0;
    // A cell bound to the item; usually one from scroller.GetCellView(template). Null leaves the slot empty.
    virtual RecyclingCell* GetCellView(RecyclingScrollView& scroller, int dataIndex, int cellIndex) = 0;
};

} // namespace engine
