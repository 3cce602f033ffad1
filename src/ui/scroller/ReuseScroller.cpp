#include "ui/scroller/ReuseScroller.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingCell.h"

// Grid editing, in the terms of the header (n cells a row, data index = row · n + column):
// - MoveBackGridData(start, last, checkGroup): with checkGroup, last becomes one before the first slot from start
//   on that is empty or holds a group item. The item in slot last is set aside, slots start to last − 1 move one
//   slot later, and the kept item goes to slot last + 1 when that slot lies in the same row; otherwise it opens a
//   new row of n slots, inserted right after that row with checkGroup and appended at the end without.
// - MoveFrontGridData(start, checkGroup): each slot b from start to the last slot of the last row takes the item of
//   slot c = b + 1 when c exists (with checkGroup, a group item in c instead empties b and ends the move), and is
//   emptied when c does not; when c is the first slot of its row and held no item, that row is removed. Afterwards
//   every row from start's row on that holds no item is removed.

namespace UI {

const engine::FieldList<ReuseScroller>& ReuseScroller::Fields() {
    static const auto list = engine::FieldList<ReuseScroller>()
                                 .Include(engine::RecyclingScrollView::Fields())
                                 .Add("ItemPrefab", &ReuseScroller::ItemPrefab);
    return list;
}

void ReuseScroller::Awake() {
    RecyclingScrollView::Awake();
    scroller = this;
    SetDelegate(this);
}

int ReuseScroller::GetNumberOfCells(engine::RecyclingScrollView& view) {
    (void)view;
    return GetDataCount();
}

float ReuseScroller::GetCellViewSize(engine::RecyclingScrollView& view, int dataIndex) {
    if (getListItemSize) {
        return getListItemSize(dataIndex);
    }
    ReuseScrollerCellView* prefab = ItemPrefab.Get();
    auto* rect = prefab != nullptr ? dynamic_cast<engine::RectTransform*>(prefab->GetTransform()) : nullptr;
    if (rect == nullptr) {
        engine::Log::Error("ReuseScroller on '{}': no ItemPrefab with a rect to size the cells", Name());
        return 0;
    }
    engine::Rect area = rect->GetRect();
    return view.IsVertical() ? area.height : area.width;
}

engine::RecyclingCell* ReuseScroller::GetCellView(engine::RecyclingScrollView& view, int dataIndex, int cellIndex) {
    (void)cellIndex;
    engine::RecyclingCell* cell = view.GetCellViewAtDataIndex(dataIndex);
    if (cell == nullptr) {
        ReuseScrollerCellView* prefab = ItemPrefab.Get();
        if (prefab == nullptr) {
            engine::Log::Error("ReuseScroller on '{}': no ItemPrefab to make cells from", Name());
            return nullptr;
        }
        cell = view.GetCellView(*prefab->GetGameObject());
    }
    if (cell == nullptr || cell->CellObject() == nullptr) {
        return nullptr;
    }
    dataSource->ProvideData(cell->CellObject()->GetTransform(), dataIndex);
    return cell;
}

void ReuseScroller::RefreshActiveCellViews() {
    for (engine::RecyclingCell* active : ActiveCellViews()) {
        const int dataIndex = active->dataIndex;
        engine::RecyclingCell* cell = GetCellViewAtDataIndex(dataIndex);
        if (cell != nullptr && cell->CellObject() != nullptr) {
            dataSource->ProvideData(cell->CellObject()->GetTransform(), dataIndex);
        }
    }
}

void ReuseScroller::UpdateScroller() {
    ResizeCells(true);
    RefreshActiveCellViews();
}

void ReuseScroller::RemoveAll() {
    dataSource->Destroy();
    ClearAll();
    dataSource = ReuseScrollSendIndexSource::Instance();
    ReloadData(0);
}

void ReuseScroller::ReplaceSource(std::shared_ptr<ReuseScrollDataSource> source) {
    dataSource->Destroy();
    dataSource = std::move(source);
}

void ReuseScroller::MoveTo(int dataIndex, float offset) {
    if (dataIndex < 0) {
        engine::Log::Warning("ReuseScroller on '{}': the item to scroll to is not in the list", Name());
        return;
    }
    const float position = GetScrollPositionForDataIndex(dataIndex);
    SetScrollPosition(std::max(position + offset, 0.0f));
}

void ReuseScroller::Finish(bool withUpdate) {
    if (withUpdate) {
        UpdateScroller();
    }
}

bool ReuseScroller::CheckInsertIndex(int index, size_t size) const {
    if (index < 0 || static_cast<size_t>(index) > size) {
        engine::Log::Error("ReuseScroller on '{}': insert at {} in a list of {} items ignored", Name(), index, size);
        return false;
    }
    return true;
}

void ReuseScroller::LogNoList(const char* operation) const {
    engine::Log::Warning("ReuseScroller on '{}': {} finds no list of that item type", Name(), operation);
}

} // namespace UI
