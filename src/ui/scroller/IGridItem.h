#pragma once

namespace UI {

// A grid item that the grid editing operations of ReuseScroller must not move past (a group header).
class IGridItem {
public:
    virtual ~IGridItem() = default;
    virtual bool IsGroupItem() const = 0;
};

} // namespace UI
