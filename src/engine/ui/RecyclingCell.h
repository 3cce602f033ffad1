#pragma once

#include <string>

namespace engine {

class Component;
class GameObject;

// What a RecyclingScrollView needs of a cell: mixed into a component (one cell component per cell object), so the
// game's cells keep their own base class. The view writes the fields; cells read them.
class RecyclingCell {
public:
    virtual ~RecyclingCell() = default;

    // Which template made the cell. A recycled cell is handed out again only for a template of the same one.
    std::string cellIdentifier;
    // The place of the cell in the list and the item it shows; equal, as lists do not wrap. -1 before first use.
    int cellIndex = -1;
    int dataIndex = -1;
    // Shown in the list; false while the cell waits to be reused.
    bool active = false;

    // Redraws the cell from the item it already shows; RecyclingScrollView::RefreshActiveCellViews calls it.
    virtual void RefreshCellView() {}

    // The component this is mixed into, or null when it is mixed into something else.
    Component* CellComponent();
    const Component* CellComponent() const;
    GameObject* CellObject() const;
};

} // namespace engine
