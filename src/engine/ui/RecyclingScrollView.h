#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Object.h"
#include "engine/ui/RectOffset.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class IRecyclingScrollViewDelegate;
class RecyclingCell;
class RectTransform;
class ScrollRect;

// A list view over a ScrollRect on the same object that keeps cell objects only for the items in view: as the
// content scrolls, cells that leave the view are parked and handed out again for the items coming in. Counts,
// sizes and cells come from a delegate, so the view knows nothing of what it lists.
//
// The view lays its cells out itself: one after another from the content's start (top or left), padding first
// and spacing between, each stretched across the content less the side padding. It sets the content's anchors,
// pivot and size, and the ScrollRect's axes, to match scrollDirection; the content should be a direct child of
// the viewport. Other children of the content are left alone (a template cell kept there should be inactive).
//
// Scroll positions count canvas units from the start of the content: 0 shows the first cell at the top (left),
// ScrollSize() the last at the bottom (right). Normalised positions are that over ScrollSize(), 0 at the start.
// Main thread only.
class RecyclingScrollView : public Component {
public:
    enum class ScrollDirection { Vertical, Horizontal };
    TINDLEBY_MEMBER_ENUM(ScrollDirection, Vertical, Horizontal)

    std::string_view TypeName() const override { return "RecyclingScrollView"; }
    static const FieldList<RecyclingScrollView>& Fields();

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    float spacing = 0;
    RectOffset padding;
    // Extra distance before and after the view whose cells are kept too, so a fast fling shows no gap.
    float lookAheadBefore = 0;
    float lookAheadAfter = 0;

    // Not owned. A delegate that is an engine object is dropped once it is destroyed.
    IRecyclingScrollViewDelegate* Delegate() const;
    void SetDelegate(IRecyclingScrollViewDelegate* value);

    ScrollRect* GetScrollRect() const;
    bool IsVertical() const { return scrollDirection == ScrollDirection::Vertical; }

    // Parks every cell, asks the delegate for the count and the sizes again and shows the items at the normalised
    // position (clamped to 0..1).
    void ReloadData(float normalizedScrollPosition = 0);
    // Asks for the count and the sizes again and moves the cells in view to their new places; cells keep their
    // items (RefreshActiveCellViews rebinds them). keepPosition false goes back to the start.
    void ResizeCells(bool keepPosition);
    // Destroys every cell, shown or parked; the list shows nothing until the next reload.
    void ClearAll();
    // Rebinds the cells in view; the base asks each to RefreshCellView().
    virtual void RefreshActiveCellViews();

    // A parked cell made from this template, or a new copy of it under the content; active, ready to bind. The
    // template is an object carrying a RecyclingCell component; its identifier is its cellIdentifier, or its
    // name when that is empty. Null, with a log line, when it carries none.
    RecyclingCell* GetCellView(const GameObject& cellTemplate);
    // The shown cell of the item, or null.
    RecyclingCell* GetCellViewAtDataIndex(int dataIndex) const;
    // The shown cells in data order.
    std::vector<RecyclingCell*> ActiveCellViews() const;
    // Every cell object the view holds, shown or parked (a measure of what the list costs).
    int CreatedCellCount() const;

    int NumberOfCells() const { return static_cast<int>(sizes.size()); }
    float CellSize(int dataIndex) const;
    // The scroll position at which the cell of the item begins (its top or left edge at the view's start); an
    // index outside the list is taken as the nearest end.
    float GetScrollPositionForDataIndex(int dataIndex) const;
    float ScrollPosition() const;
    // Jumps at once (clamped to 0..ScrollSize()), stopping any fling, and shows the cells there.
    void SetScrollPosition(float position);
    void JumpToDataIndex(int dataIndex, float offset = 0);
    // How far the content can scroll: its length less the view's, never below 0.
    float ScrollSize() const;
    float NormalizedScrollPosition() const;
    float ContentSize() const { return contentSize; }
    float ViewSize() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct CellEntry {
        Ref<Component> component;
        RecyclingCell* cell = nullptr;
        bool Alive() const { return component.IsAlive(); }
    };

    // Finds the ScrollRect on first use, sets its axes and listens to it.
    ScrollRect* ResolveScrollRect() const;
    RectTransform* ContentRect() const;
    void MeasureCells();
    void ShapeContent();
    void PlaceCell(RecyclingCell& cell, int dataIndex) const;
    void Park(CellEntry entry);
    // Shows the delegate's cell for the item; false, with a log line, for a cell it cannot show.
    bool TakeIn(RecyclingCell* cell, int dataIndex, RectTransform& content);
    // The number of items before the first one for which the rising test holds.
    template <class Test> int FirstIndex(Test test) const {
        int low = 0;
        int high = NumberOfCells();
        while (low < high) {
            int mid = low + (high - low) / 2;
            if (test(mid)) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        return low;
    }
    // Makes the shown cells match the items in view. Reentry from a delegate is refused.
    void RefreshVisible();
    void RunPendingReload();

    IRecyclingScrollViewDelegate* delegate = nullptr;
    Ref<Object> delegateObject; // set when the delegate is an engine object
    bool delegateIsObject = false;

    mutable Ref<ScrollRect> scrollRect;
    mutable Ref<ScrollRect> hookedRect;

    std::vector<float> sizes;   // per data index, along the axis
    std::vector<float> offsets; // start of each cell from the content's start
    float contentSize = 0;

    std::vector<CellEntry> shown;     // in data order
    std::vector<CellEntry> parked;    // waiting for reuse
    std::vector<CellEntry> handedOut; // given by GetCellView, not yet shown
    bool cellsMoved = false;          // sizes changed since the shown cells were placed
    float laidPosition = -1;
    float laidViewSize = -1;
    bool laying = false;
    bool reloadPending = false;
    float pendingPosition = 0;
};

} // namespace engine
