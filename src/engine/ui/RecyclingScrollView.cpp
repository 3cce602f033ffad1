/*
 * Fits a long list into a ScrollRect by moving cell objects between three lists: shown, parked and
 * handedOut. ReloadData parks what is shown, measures through the delegate, shapes the content and
 * sets the scroll position, which ends in RefreshVisible. That pass works out which items overlap
 * the view, parks the other cells and asks the delegate for the items that have none; the delegate
 * answers through GetCellView. It also runs when the ScrollRect reports movement and when
 * LateUpdate finds a new position or view size. The laying flag covers the whole pass, because
 * delegate calls may come back into this object.
 */
#include "engine/ui/RecyclingScrollView.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/IRecyclingScrollViewDelegate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingCell.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The result is the component number that At takes: 1 reads y, 0 reads x.
int Axis(RecyclingScrollView::ScrollDirection direction) {
    return direction == RecyclingScrollView::ScrollDirection::Vertical ? 1 : 0;
}

float At(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// For indexing vectors with the int item numbers used here; i must not be negative, or the cast
// yields a huge index.
size_t Index(int i) {
    return static_cast<size_t>(i);
}

} // namespace

// The flag tells a delegate that was never an engine object, whose handle is empty from the start,
// from one that was and has been destroyed. For the first kind there is nothing to test, so its
// owner must call SetDelegate(nullptr) before it goes away.
IRecyclingScrollViewDelegate* RecyclingScrollView::Delegate() const {
    if (delegateIsObject && !delegateObject) {
        return nullptr;
    }
    return delegate;
}

// The cast finds out at run time whether the delegate is also an engine object; null gives null,
// which clears all three fields together.
void RecyclingScrollView::SetDelegate(IRecyclingScrollViewDelegate* value) {
    delegate = value;
    auto* object = dynamic_cast<Object*>(value);
    delegateIsObject = object != nullptr;
    delegateObject = object;
}

ScrollRect* RecyclingScrollView::GetScrollRect() const {
    return ResolveScrollRect();
}

// Const callers need the lookup too, so the cached handles are mutable. A dead or empty handle
// leads to a fresh search, which lets the ScrollRect be added after this component.
ScrollRect* RecyclingScrollView::ResolveScrollRect() const {
    if (ScrollRect* found = scrollRect.Get()) {
        return found;
    }
    if (GetGameObject() == nullptr) {
        return nullptr;
    }
    ScrollRect* found = GetComponent<ScrollRect>();
    scrollRect = found;
    if (found != nullptr) {
        // Listen once per ScrollRect: finding the same one again must not add a second listener,
        // or each movement would run the refresh twice.
        if (hookedRect != found) {
            hookedRect = found;
            // Drags and flings move the content in the ScrollRect's late update, which may come after ours.
            auto* self = const_cast<RecyclingScrollView*>(this);
            found->onValueChanged.Add(self, [self](Vector2) { self->RefreshVisible(); });
        }
    }
    return found;
}

RectTransform* RecyclingScrollView::ContentRect() const {
    ScrollRect* scroll = ResolveScrollRect();
    return scroll != nullptr ? scroll->Content() : nullptr;
}

void RecyclingScrollView::Awake() {
    if (ResolveScrollRect() == nullptr) {
        Log::Warning("RecyclingScrollView on '{}': no ScrollRect on the object yet", Name());
    }
}

void RecyclingScrollView::LateUpdate() {
    if (laidPosition < 0 || ContentRect() == nullptr) {
        return; // never loaded
    }
    // The comparison is exact on purpose: any movement may bring a new item in, and a view that
    // changes size without scrolling needs other cells too.
    if (ScrollPosition() != laidPosition || ViewSize() != laidViewSize) {
        RefreshVisible();
    }
}

float RecyclingScrollView::ViewSize() const {
    ScrollRect* scroll = ResolveScrollRect();
    RectTransform* view = scroll != nullptr ? scroll->Viewport() : nullptr;
    return view != nullptr ? At(view->GetRect().Size(), Axis(scrollDirection)) : 0;
}

// Content shorter than the view gives 0, so SetScrollPosition then has only the start to clamp to.
float RecyclingScrollView::ScrollSize() const {
    return std::max(0.0f, contentSize - ViewSize());
}

// Relies on the anchors and pivot from ShapeContent, which put the start at 0. Scrolling down
// moves the content up, so y grows; scrolling right moves it left, so x falls and the sign is
// turned.
float RecyclingScrollView::ScrollPosition() const {
    RectTransform* content = ContentRect();
    if (content == nullptr) {
        return 0;
    }
    Vector2 anchored = content->AnchoredPosition();
    return IsVertical() ? anchored.y : -anchored.x;
}

float RecyclingScrollView::NormalizedScrollPosition() const {
    float size = ScrollSize();
    return size > 0 ? std::clamp(ScrollPosition() / size, 0.0f, 1.0f) : 0.0f;
}

// Content that is dragged past an edge can report a position outside the range, but positions set
// here are clamped. The other axis is put back to 0. Refreshing at once means the caller can look
// up cells at the new position straight after the call.
void RecyclingScrollView::SetScrollPosition(float position) {
    RectTransform* content = ContentRect();
    if (content == nullptr) {
        Log::Error("RecyclingScrollView on '{}': no ScrollRect content to scroll", Name());
        return;
    }
    // NaN passes through std::clamp unchanged and would end up in the content's transform.
    if (!std::isfinite(position)) {
        Log::Warning("RecyclingScrollView on '{}': scroll position {} ignored", Name(), position);
        return;
    }
    position = std::clamp(position, 0.0f, ScrollSize());
    content->SetAnchoredPosition(IsVertical() ? Vector2{0, position} : Vector2{-position, 0});
    if (ScrollRect* scroll = ResolveScrollRect()) {
        scroll->StopMovement();
    }
    RefreshVisible();
}

float RecyclingScrollView::CellSize(int dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
        return 0;
    }
    return sizes[static_cast<size_t>(dataIndex)];
}

// The answer includes the leading padding: with padding.top 20, item 0 begins at 20. It is not
// limited to ScrollSize(), so for the last items it can lie beyond what SetScrollPosition will
// accept.
float RecyclingScrollView::GetScrollPositionForDataIndex(int dataIndex) const {
    if (offsets.empty()) {
        return 0;
    }
    int index = std::clamp(dataIndex, 0, NumberOfCells() - 1);
    return offsets[static_cast<size_t>(index)];
}

void RecyclingScrollView::JumpToDataIndex(int dataIndex, float offset) {
    SetScrollPosition(GetScrollPositionForDataIndex(dataIndex) + offset);
}

// Rebuilds sizes, offsets and contentSize in one sweep. With padding 10 at the start and 20 at the
// end, spacing 5 and sizes 100 and 50, the offsets are 10 and 115 and the content is 185 long.
// Without a delegate or items only the padding remains. Cells are not moved here; cellsMoved tells
// the next RefreshVisible to do it.
void RecyclingScrollView::MeasureCells() {
    cellsMoved = true;
    sizes.clear();
    offsets.clear();
    IRecyclingScrollViewDelegate* source = Delegate();
    int count = source != nullptr ? source->GetNumberOfCells(*this) : 0;
    if (count < 0) {
        Log::Warning("RecyclingScrollView on '{}': the delegate counts {} cells; showing none", Name(), count);
        count = 0;
    }
    const int axis = Axis(scrollDirection);
    float position = axis == 1 ? static_cast<float>(padding.top) : static_cast<float>(padding.left);
    sizes.reserve(static_cast<size_t>(count));
    offsets.reserve(static_cast<size_t>(count));
    bool warned = false;
    for (int i = 0; i < count; ++i) {
        float size = source->GetCellViewSize(*this, i);
        // One bad size would spoil each later offset and the content length, since all are running
        // sums. The log is limited to one line per measuring, so a long list cannot flood it.
        if (!std::isfinite(size) || size < 0) {
            if (!warned) {
                Log::Warning("RecyclingScrollView on '{}': cell {} has size {}; taken as 0", Name(), i, size);
                warned = true;
            }
            size = 0;
        }
        // Spacing goes between cells only, so the first follows the padding directly and the last
        // has none after it.
        if (i > 0) {
            position += spacing;
        }
        offsets.push_back(position);
        sizes.push_back(size);
        position += size;
    }
    position += axis == 1 ? static_cast<float>(padding.bottom) : static_cast<float>(padding.right);
    contentSize = std::max(0.0f, position);
}

// Needs contentSize, so it must follow MeasureCells. Anchors and pivot sit on the starting edge,
// so a change of length grows the content away from its start and position 0 stays the start. A
// size delta of 0 across makes it as wide (or high) as its parent.
void RecyclingScrollView::ShapeContent() {
    ScrollRect* scroll = ResolveScrollRect();
    RectTransform* content = ContentRect();
    if (scroll == nullptr || content == nullptr) {
        return;
    }
    scroll->vertical = IsVertical();
    scroll->horizontal = !IsVertical();
    if (IsVertical()) {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, contentSize});
    } else {
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({contentSize, 0});
    }
}

// The index must be within the measured list, as it is not checked here. Offsets count down from
// the top while y points up, hence the minus sign.
void RecyclingScrollView::PlaceCell(RecyclingCell& cell, int dataIndex) const {
    auto* rect = dynamic_cast<RectTransform*>(cell.CellObject()->GetTransform());
    if (rect == nullptr) {
        return;
    }
    const float size = sizes[static_cast<size_t>(dataIndex)];
    const float offset = offsets[static_cast<size_t>(dataIndex)];
    const auto left = static_cast<float>(padding.left);
    const auto right = static_cast<float>(padding.right);
    const auto top = static_cast<float>(padding.top);
    const auto bottom = static_cast<float>(padding.bottom);
    if (IsVertical()) {
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        // The cell is stretched, so its size delta is what it lacks of the content's width, and
        // its position shifts the centre. Padding left 10 and right 30 give -40 and -10, which
        // leaves exactly 10 and 30 free at the sides.
        rect->SetSizeDelta({-(left + right), size});
        rect->SetAnchoredPosition({(left - right) / 2, -offset});
    } else {
        rect->SetAnchors({0, 0}, {0, 1});
        rect->SetPivot({0, 0.5f});
        rect->SetSizeDelta({size, -(top + bottom)});
        // Top and bottom change places compared with left and right above, because y rises towards
        // the top.
        rect->SetAnchoredPosition({offset, (bottom - top) / 2});
    }
}

// Takes the entry by value, so callers move it in and then drop or clear the slot it came from.
// Dead entries vanish here. The cell keeps its old dataIndex, which does no harm because lookups
// by index search only shown.
void RecyclingScrollView::Park(CellEntry entry) {
    if (!entry.Alive()) {
        return;
    }
    entry.cell->active = false;
    entry.cell->CellObject()->SetActive(false);
    parked.push_back(std::move(entry));
}

RecyclingCell* RecyclingScrollView::GetCellView(const GameObject& cellTemplate) {
    auto* model = cellTemplate.GetComponent<RecyclingCell>();
    if (model == nullptr) {
        Log::Error("RecyclingScrollView on '{}': cell template '{}' has no cell component", Name(),
                   cellTemplate.Name());
        return nullptr;
    }
    // Identifiers decide what can be reused: two templates with the same identifier draw from the
    // same parked cells.
    const std::string identifier = model->cellIdentifier.empty() ? cellTemplate.Name() : model->cellIdentifier;
    // Purged before the search, which follows the raw cell pointer of each entry.
    std::erase_if(parked, [](const CellEntry& entry) { return !entry.Alive(); });
    for (auto it = parked.begin(); it != parked.end(); ++it) {
        if (it->cell->cellIdentifier == identifier) {
            // Moved out first, since erase invalidates the iterator and the entry it points to.
            CellEntry entry = std::move(*it);
            parked.erase(it);
            // Active so it can bind; shown once the delegate returns it, parked again otherwise.
            entry.cell->CellObject()->SetActive(true);
            RecyclingCell* cell = entry.cell;
            // The entry stays in handedOut until TakeIn accepts the cell or RefreshVisible parks
            // it again, so a cell the delegate asks for and does not return is still held.
            handedOut.push_back(std::move(entry));
            return cell;
        }
    }
    RectTransform* content = ContentRect();
    if (content == nullptr) {
        Log::Error("RecyclingScrollView on '{}': no ScrollRect content to hold cells", Name());
        return nullptr;
    }
    GameObject* copy = Instantiate(cellTemplate, content);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* cell = copy->GetComponent<RecyclingCell>();
    if (cell == nullptr) {
        Log::Error("RecyclingScrollView on '{}': the copy of '{}' lost its cell component (is its type registered?)",
                   Name(), cellTemplate.Name());
        // Without its cell component the copy could not be tracked in any list and would stay
        // under the content.
        GameObject::Destroy(copy);
        return nullptr;
    }
    copy->SetName(identifier);
    // Written even when the template's own field is empty. A template named Row with no identifier
    // yields copies marked Row, and the search above finds them once they are parked.
    cell->cellIdentifier = identifier;
    copy->SetActive(true);
    handedOut.push_back({Ref<Component>(cell->CellComponent()), cell});
    return cell;
}

RecyclingCell* RecyclingScrollView::GetCellViewAtDataIndex(int dataIndex) const {
    for (const CellEntry& entry : shown) {
        if (entry.Alive() && entry.cell->dataIndex == dataIndex) {
            return entry.cell;
        }
    }
    return nullptr;
}

std::vector<RecyclingCell*> RecyclingScrollView::ActiveCellViews() const {
    std::vector<RecyclingCell*> cells;
    cells.reserve(shown.size());
    for (const CellEntry& entry : shown) {
        if (entry.Alive()) {
            cells.push_back(entry.cell);
        }
    }
    return cells;
}

// An entry sits in one list at a time, so the sum counts no cell twice. Cells handed out and not
// yet shown are included.
int RecyclingScrollView::CreatedCellCount() const {
    auto alive = [](const CellEntry& entry) { return entry.Alive(); };
    return static_cast<int>(std::count_if(shown.begin(), shown.end(), alive) +
                            std::count_if(parked.begin(), parked.end(), alive) +
                            std::count_if(handedOut.begin(), handedOut.end(), alive));
}

// Works in a fixed order: park what was left handed out, find the range of items, sort the shown
// cells into kept and parked, then fill the gaps. Parking comes before filling so that cells which
// have just left the view can serve the items coming in.
void RecyclingScrollView::RefreshVisible() {
    if (laying) {
        return;
    }
    RectTransform* content = ContentRect();
    if (content == nullptr) {
        return;
    }
    laying = true;
    // Cells handed out by a GetCellView call of someone else's go back to wait.
    for (CellEntry& entry : handedOut) {
        Park(std::move(entry));
    }
    handedOut.clear();
    const float position = ScrollPosition();
    const float view = ViewSize();
    // Negative look-ahead counts as 0, so the window is at least the view itself.
    const float from = std::max(0.0f, position - std::max(0.0f, lookAheadBefore));
    const float to = std::min(contentSize, position + view + std::max(0.0f, lookAheadAfter));

    // Items [first, last) overlap [from, to): offsets and ends both rise with the index.
    int first = 0;
    int last = 0;
    // Sizes of 100 with spacing 10 give offsets 0, 110, 220 and 330. At position 105 with a view
    // of 200 and no look-ahead the window is 105 to 305: the first end beyond 105 is item 1's at
    // 210, the first offset at or beyond 305 is item 3's, so items 1 and 2 are shown. An empty
    // list or window leaves the range empty and all cells are parked.
    if (!sizes.empty() && to > from) {
        first = FirstIndex([&](int i) { return offsets[Index(i)] + sizes[Index(i)] > from; });
        last = FirstIndex([&](int i) { return offsets[Index(i)] >= to; });
        last = std::max(first, last);
    }

    std::vector<CellEntry> keep;
    keep.reserve(shown.size());
    for (CellEntry& entry : shown) {
        if (!entry.Alive()) {
            continue;
        }
        if (entry.cell->dataIndex >= first && entry.cell->dataIndex < last) {
            // Scrolling moves the content as a whole, so kept cells need a new place only after
            // measuring.
            if (cellsMoved) {
                PlaceCell(*entry.cell, entry.cell->dataIndex);
            }
            keep.push_back(std::move(entry));
        } else {
            Park(std::move(entry));
        }
    }
    shown = std::move(keep);
    cellsMoved = false;

    IRecyclingScrollViewDelegate* source = Delegate();
    if (source != nullptr && first < last) {
        // One flag per item in the range. Each kept cell has an index between first and last, so
        // the subtraction stays within the vector.
        std::vector<bool> present(Index(last - first), false);
        for (const CellEntry& entry : shown) {
            present[Index(entry.cell->dataIndex - first)] = true;
        }
        bool added = false;
        for (int i = first; i < last; ++i) {
            if (present[Index(i - first)]) {
                continue;
            }
            RecyclingCell* cell = source->GetCellView(*this, i, i);
            if (TakeIn(cell, i, *content)) {
                added = true;
            }
            // Cells handed out for this item but not returned go back to wait.
            for (CellEntry& entry : handedOut) {
                Park(std::move(entry));
            }
            handedOut.clear();
        }
        if (added) {
            // New cells were appended: with 5 and 6 kept and 4 coming in, the list reads 5, 6, 4
            // until it is sorted.
            std::sort(shown.begin(), shown.end(),
                      [](const CellEntry& a, const CellEntry& b) { return a.cell->dataIndex < b.cell->dataIndex; });
        }
    }
    // These are the values read at the start of the pass. If the delegate scrolled meanwhile, its
    // own refresh was refused, and the difference lets LateUpdate catch up.
    laidPosition = position;
    laidViewSize = view;
    laying = false;
    // Must come after laying is cleared, or ReloadData would only queue itself again.
    RunPendingReload();
}

// The checks come before any change, so a refused cell leaves the lists as they were and the item
// simply has no cell.
bool RecyclingScrollView::TakeIn(RecyclingCell* cell, int dataIndex, RectTransform& content) {
    if (cell == nullptr) {
        return false;
    }
    Component* component = cell->CellComponent();
    if (component == nullptr || component->IsDestroyed() || component->GetGameObject() == nullptr) {
        Log::Error("RecyclingScrollView on '{}': the delegate gave item {} no live cell component", Name(), dataIndex);
        return false;
    }
    // Accepting it would pull the cell away from its earlier item and leave two entries for one
    // object.
    bool isShown = std::any_of(shown.begin(), shown.end(), [cell](const CellEntry& e) { return e.cell == cell; });
    if (isShown) {
        Log::Error("RecyclingScrollView on '{}': the delegate gave item {} the cell already showing item {}", Name(),
                   dataIndex, cell->dataIndex);
        return false;
    }
    // Taken from the parked or handed-out lists, or made by the delegate itself: it joins the content.
    std::erase_if(parked, [cell](const CellEntry& entry) { return entry.cell == cell; });
    std::erase_if(handedOut, [cell](const CellEntry& entry) { return entry.cell == cell; });
    GameObject* object = component->GetGameObject();
    // Done before PlaceCell, whose anchors are relative to the parent.
    if (object->GetTransform()->Parent() != &content) {
        object->GetTransform()->SetParent(&content, false);
    }
    object->SetActive(true);
    cell->dataIndex = dataIndex;
    cell->cellIndex = dataIndex;
    cell->active = true;
    shown.push_back({Ref<Component>(component), cell});
    PlaceCell(*cell, dataIndex);
    return true;
}

void RecyclingScrollView::RunPendingReload() {
    if (reloadPending) {
        // Cleared first, because ReloadData ends in a RefreshVisible that comes back here.
        reloadPending = false;
        ReloadData(pendingPosition);
    }
}

void RecyclingScrollView::ReloadData(float normalizedScrollPosition) {
    if (laying) {
        // Asked from inside a delegate call: the list is rebuilt once the current pass is over.
        reloadPending = true;
        // Several requests within one pass become one reload, at the position asked for last.
        pendingPosition = normalizedScrollPosition;
        return;
    }
    if (ContentRect() == nullptr) {
        Log::Error("RecyclingScrollView on '{}': reload without a ScrollRect content", Name());
        return;
    }
    if (Delegate() == nullptr) {
        Log::Warning("RecyclingScrollView on '{}': reload without a delegate shows nothing", Name());
    }
    // Cells are parked even if their items stay in view, so each item goes through the delegate
    // again and is bound to fresh data.
    for (CellEntry& entry : shown) {
        Park(std::move(entry));
    }
    shown.clear();
    MeasureCells();
    ShapeContent();
    float factor = std::isfinite(normalizedScrollPosition) ? std::clamp(normalizedScrollPosition, 0.0f, 1.0f) : 0;
    // Content of 1000 in a view of 400 can scroll 600, so a factor of 0.5 leads to position 300.
    SetScrollPosition(factor * ScrollSize());
}

void RecyclingScrollView::ResizeCells(bool keepPosition) {
    // The running pass still uses its range and offsets, which a new measuring would replace.
    if (laying) {
        Log::Error("RecyclingScrollView on '{}': ResizeCells from inside a delegate call is ignored", Name());
        return;
    }
    if (ContentRect() == nullptr) {
        Log::Error("RecyclingScrollView on '{}': resize without a ScrollRect content", Name());
        return;
    }
    // Read before the content is reshaped. If the list has become shorter, SetScrollPosition
    // brings the value back to the new end.
    const float position = keepPosition ? ScrollPosition() : 0;
    MeasureCells();
    std::vector<CellEntry> keep;
    for (CellEntry& entry : shown) {
        // Cells whose item no longer exists are parked; the others keep their binding and are
        // moved by the refresh at the end.
        if (entry.Alive() && entry.cell->dataIndex < NumberOfCells()) {
            keep.push_back(std::move(entry));
        } else {
            Park(std::move(entry));
        }
    }
    shown = std::move(keep);
    ShapeContent();
    SetScrollPosition(position);
}

void RecyclingScrollView::ClearAll() {
    // The pass goes on using these lists after the delegate returns, so they must not be emptied
    // under it.
    if (laying) {
        Log::Error("RecyclingScrollView on '{}': ClearAll from inside a delegate call is ignored", Name());
        return;
    }
    for (std::vector<CellEntry>* list : {&shown, &parked, &handedOut}) {
        for (CellEntry& entry : *list) {
            if (entry.Alive()) {
                entry.cell->active = false;
                GameObject* object = entry.cell->CellObject();
                object->SetActive(false);
                GameObject::Destroy(object);
            }
        }
        list->clear();
    }
}

void RecyclingScrollView::RefreshActiveCellViews() {
    // A copy with handles: a refresh may destroy cells.
    std::vector<CellEntry> cells = shown;
    for (const CellEntry& entry : cells) {
        if (entry.Alive()) {
            entry.cell->RefreshCellView();
        }
    }
}

const FieldList<RecyclingScrollView>& RecyclingScrollView::Fields() {
    // Built on the first call and shared by all instances. It holds layout settings only; sizes,
    // offsets and cells are rebuilt by ReloadData.
    static const auto list = FieldList<RecyclingScrollView>()
                                 .Add("scrollDirection", &RecyclingScrollView::scrollDirection)
                                 .Add("spacing", &RecyclingScrollView::spacing)
                                 .Add("padding", &RecyclingScrollView::padding)
                                 .Add("lookAheadBefore", &RecyclingScrollView::lookAheadBefore)
                                 .Add("lookAheadAfter", &RecyclingScrollView::lookAheadAfter);
    return list;
}

} // namespace engine
