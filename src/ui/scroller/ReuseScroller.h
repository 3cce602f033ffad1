#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/IRecyclingScrollViewDelegate.h"
#include "engine/ui/RecyclingScrollView.h"
#include "ui/scroller/IGridItem.h"
#include "ui/scroller/ReuseScrollArraySource.h"
#include "ui/scroller/ReuseScrollDataSource.h"
#include "ui/scroller/ReuseScrollSendIndexSource.h"
#include "ui/scroller/ReuseScrollerCellView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace UI {

// The game's list and grid view: a recycling scroll view that is its own delegate. A screen hands it a list
// (InitData) or a list cut into rows of n items (GridInitData); cells made from ItemPrefab bind the items in view.
//
// T is the item type; the screens' items are handles (pointers, shared pointers) compared by identity, and a
// grid's empty slot is T{}. The operations after InitData name T (`scroller->InitMoveScroll<const Row*>(row, 0)`)
// rather than guess it from an argument: a list of const pointers is not found under a plain pointer's type. A list
// given to InitData is shared with the scroller, not copied: changes the screen makes to it show on the next
// UpdateScroller(). Main thread only.
class ReuseScroller : public engine::RecyclingScrollView, public engine::IRecyclingScrollViewDelegate {
public:
    std::string_view TypeName() const override { return "ReuseScroller"; }
    static const engine::FieldList<ReuseScroller>& Fields();

    // The template of every cell (a list item or a grid row), set in the screen template: usually an inactive
    // node of the screen, or a nested template there.
    engine::Ref<ReuseScrollerCellView> ItemPrefab;

    // The size of the cell at a data index along the scroll axis; none = the template's size.
    const std::function<float(int)>& GetListItemSize() const { return getListItemSize; }
    void SetGetListItemSize(std::function<float(int)> value) { getListItemSize = std::move(value); }
    int RowCellCount() const { return rowCellCount; }
    const std::shared_ptr<ReuseScrollDataSource>& DataSource() const { return dataSource; }

    // Delegate operations.
    int GetNumberOfCells(engine::RecyclingScrollView& view) override;
    float GetCellViewSize(engine::RecyclingScrollView& view, int dataIndex) override;
    engine::RecyclingCell* GetCellView(engine::RecyclingScrollView& view, int dataIndex, int cellIndex) override;

    // Shows the list at the normalised scroll position (0 the start, 1 the end).
    template <class T>
    void InitData(std::shared_ptr<std::vector<T>> dataList, float scrollPositionFactor = 0,
                  std::function<float(int)> itemSize = {}) {
        getListItemSize = std::move(itemSize);
        ReplaceSource(std::make_shared<ReuseScrollArraySource<T>>(std::move(dataList)));
        if (scroller != nullptr) {
            ReloadData(scrollPositionFactor);
        }
    }
    template <class T>
    void InitData(std::vector<T> dataList, float scrollPositionFactor = 0, std::function<float(int)> itemSize = {}) {
        InitData(std::make_shared<std::vector<T>>(std::move(dataList)), scrollPositionFactor, std::move(itemSize));
    }

    // Cuts the list into rows of rowCellCount items, in order, only the last row shorter, and shows the rows. The
    // rows are the scroller's own: later changes to the screen's list do not reach them.
    template <class T>
    void GridInitData(int rowCells, const std::vector<T>& dataList, float scrollPositionFactor = 0,
                      std::function<float(int)> itemSize = {}) {
        rowCellCount = rowCells;
        auto rows = std::make_shared<std::vector<std::vector<T>>>();
        if (rowCells <= 0) {
            engine::Log::Error("ReuseScroller on '{}': {} cells a row; the grid shows nothing", Name(), rowCells);
        } else {
            const size_t count = dataList.size();
            const auto perRow = static_cast<size_t>(rowCells);
            const auto rowCount =
                static_cast<size_t>(std::ceil(static_cast<double>(count) / static_cast<double>(perRow)));
            rows->reserve(rowCount);
            for (size_t r = 0; r < rowCount; ++r) {
                const size_t first = r * perRow;
                const size_t last = std::min(first + perRow, count);
                rows->emplace_back(dataList.begin() + static_cast<std::ptrdiff_t>(first),
                                   dataList.begin() + static_cast<std::ptrdiff_t>(last));
            }
        }
        InitData(std::move(rows), scrollPositionFactor, std::move(itemSize));
    }

    // Jumps so the item's cell (or the first row holding it) begins at the view's start, moved by offset and
    // never before the start. An item not in the list leaves the view where it is.
    template <class T> void InitMoveScroll(const std::type_identity_t<T>& target, float offset) {
        int index = -1;
        if (auto list = GetDataList<T>()) {
            auto found = std::find(list->begin(), list->end(), target);
            index = found != list->end() ? static_cast<int>(found - list->begin()) : -1;
        }
        MoveTo(index, offset);
    }
    template <class T> void GridMoveScroll(const std::type_identity_t<T>& target, float offset) {
        int index = -1;
        if (auto rows = GetDataList<std::vector<T>>()) {
            for (size_t r = 0; r < rows->size() && index < 0; ++r) {
                const std::vector<T>& row = (*rows)[r];
                if (std::find(row.begin(), row.end(), target) != row.end()) {
                    index = static_cast<int>(r);
                }
            }
        }
        MoveTo(index, offset);
    }

    // Binds every cell in view again to its item.
    void RefreshActiveCellViews() override;
    // Sizes again (the list may have grown or shrunk) keeping the position, then rebinds the cells in view.
    void UpdateScroller();
    // Lets go of the data, destroys every cell and shows nothing.
    void RemoveAll();

    // The shared list when the data source is a list of T; null otherwise.
    template <class T> std::shared_ptr<std::vector<T>> GetDataList() const {
        auto* source = dynamic_cast<ReuseScrollArraySource<T>*>(dataSource.get());
        return source != nullptr ? source->DataList : nullptr;
    }
    int GetDataCount() const { return dataSource ? dataSource->Count() : 0; }

    // List editing; each ends in UpdateScroller() when withUpdate.
    template <class T> void AddData(const std::type_identity_t<T>& data, bool withUpdate) {
        auto list = ListFor<T>("AddData");
        if (list && std::find(list->begin(), list->end(), data) == list->end()) {
            list->push_back(data);
        }
        Finish(list != nullptr && withUpdate);
    }
    template <class T> void InsertData(int index, const std::type_identity_t<T>& data, bool withUpdate) {
        auto list = ListFor<T>("InsertData");
        if (list && CheckInsertIndex(index, list->size())) {
            list->insert(list->begin() + index, data);
        }
        Finish(list != nullptr && withUpdate);
    }
    template <class T> void InsertDatas(int index, const std::vector<std::type_identity_t<T>>& datas, bool withUpdate) {
        auto list = ListFor<T>("InsertDatas");
        if (list && CheckInsertIndex(index, list->size())) {
            list->insert(list->begin() + index, datas.begin(), datas.end());
        }
        Finish(list != nullptr && withUpdate);
    }
    template <class T> void RemoveData(const std::type_identity_t<T>& data, bool withUpdate) {
        auto list = ListFor<T>("RemoveData");
        if (list) {
            if (auto found = std::find(list->begin(), list->end(), data); found != list->end()) {
                list->erase(found);
            }
        }
        Finish(list != nullptr && withUpdate);
    }
    template <class T>
    void RemoveDatas(const std::function<bool(const std::type_identity_t<T>&)>& predicate, bool withUpdate) {
        auto list = ListFor<T>("RemoveDatas");
        if (list && predicate) {
            std::erase_if(*list, predicate);
        }
        Finish(list != nullptr && withUpdate);
    }

    // Grid editing over the rows. A slot is a place in a row, empty when it holds T{}; data index = row · n +
    // column, n = RowCellCount().
    template <class T> void AddGridData(const std::type_identity_t<T>& data, bool withUpdate) {
        auto rows = RowsFor<T>("AddGridData");
        if (!rows || ContainsInRows(*rows, data)) {
            return;
        }
        const auto n = static_cast<size_t>(rowCellCount);
        bool placed = false;
        if (!rows->empty()) {
            std::vector<T>& last = rows->back();
            auto empty = std::find(last.begin(), last.end(), T{});
            if (empty != last.end() && !(!last.empty() && IsGroupItem(last.front()))) {
                *empty = data;
                placed = true;
            }
        }
        if (!placed) {
            std::vector<T> row(n, T{});
            row[0] = data;
            rows->push_back(std::move(row));
        }
        Finish(withUpdate);
    }

    template <class T> bool IsValidRange(int rowIndex, int colIndex) const {
        auto rows = GetDataList<std::vector<T>>();
        return rows && rowIndex >= 0 && colIndex >= 0 && static_cast<size_t>(rowIndex) < rows->size() &&
               static_cast<size_t>(colIndex) < (*rows)[static_cast<size_t>(rowIndex)].size();
    }

    template <class T>
    bool InsertGridData(int rowIndex, int colIndex, const std::type_identity_t<T>& data, bool checkGroup,
                        bool withUpdate) {
        auto rows = RowsFor<T>("InsertGridData");
        if (!rows || !IsValidRange<T>(rowIndex, colIndex) || ContainsInRows(*rows, data)) {
            return false;
        }
        const int n = rowCellCount;
        T& slot = (*rows)[static_cast<size_t>(rowIndex)][static_cast<size_t>(colIndex)];
        if (slot != T{}) {
            MoveBackGridData<T>(rowIndex * n + colIndex, n * static_cast<int>(rows->size()) - 1, checkGroup);
        }
        (*rows)[static_cast<size_t>(rowIndex)][static_cast<size_t>(colIndex)] = data;
        Finish(withUpdate);
        return true;
    }

    template <class T> void RemoveGridData(const std::type_identity_t<T>& data, bool checkGroup, bool withUpdate) {
        auto rows = RowsFor<T>("RemoveGridData");
        if (!rows || rows->empty() || !HoldsAny((*rows)[0])) {
            return;
        }
        const int n = rowCellCount;
        int lastEmptied = -1;
        for (size_t r = 0; r < rows->size(); ++r) {
            std::vector<T>& row = (*rows)[r];
            if (auto found = std::find(row.begin(), row.end(), data); found != row.end()) {
                *found = T{};
                lastEmptied = static_cast<int>(r) * n + static_cast<int>(found - row.begin());
            }
        }
        if (lastEmptied >= 0) {
            MoveFrontGridData<T>(lastEmptied, checkGroup);
        }
        Finish(withUpdate);
    }

    template <class T>
    bool ReplaceGridData(const std::type_identity_t<T>& newItem,
                         const std::function<bool(const std::type_identity_t<T>&)>& replaceCondition, bool withUpdate) {
        auto rows = RowsFor<T>("ReplaceGridData");
        if (!rows || !replaceCondition) {
            return false;
        }
        for (std::vector<T>& row : *rows) {
            for (T& slot : row) {
                if (slot != T{} && replaceCondition(slot)) {
                    slot = newItem;
                    Finish(withUpdate);
                    return true;
                }
            }
        }
        return false;
    }

    // The first slot value, empty ones included, for which matcher holds; T{} when none does.
    template <class T> T GetGridData(const std::function<bool(const std::type_identity_t<T>&)>& matcher) const {
        auto rows = GetDataList<std::vector<T>>();
        if (!rows || !matcher) {
            return T{};
        }
        for (const std::vector<T>& row : *rows) {
            for (const T& slot : row) {
                if (matcher(slot)) {
                    return slot;
                }
            }
        }
        return T{};
    }

protected:
    // The view's own creation step, then the scroller is itself and its own delegate.
    void Awake() override;

    // Moves the items of slots start..last one slot later; see the grid editing notes in ReuseScroller.cpp.
    template <class T> void MoveBackGridData(int startDataIndex, int lastDataIndex, bool checkGroup) {
        auto rows = GetDataList<std::vector<T>>();
        if (!rows || rowCellCount <= 0 || startDataIndex < 0) {
            return;
        }
        const int n = rowCellCount;
        if (checkGroup) {
            for (int i = startDataIndex; i <= LastSlot(*rows); ++i) {
                if (!SlotExists(*rows, i)) {
                    continue;
                }
                const T& value = Slot(*rows, i);
                if (value == T{} || IsGroupItem(value)) {
                    lastDataIndex = i - 1;
                    break;
                }
            }
        }
        if (lastDataIndex < startDataIndex) {
            return; // the start slot itself is free (or a group item): nothing to move
        }
        T kept = SlotExists(*rows, lastDataIndex) ? Slot(*rows, lastDataIndex) : T{};
        for (int i = lastDataIndex; i > startDataIndex; --i) {
            SetSlot(*rows, i, SlotExists(*rows, i - 1) ? Slot(*rows, i - 1) : T{});
        }
        const int next = lastDataIndex + 1;
        const int lastRow = lastDataIndex / n;
        if (next / n == lastRow) {
            SetSlot(*rows, next, kept);
        } else {
            std::vector<T> row(static_cast<size_t>(n), T{});
            row[0] = kept;
            if (checkGroup) {
                rows->insert(rows->begin() + lastRow + 1, std::move(row));
            } else {
                rows->push_back(std::move(row));
            }
        }
    }

    // Moves every item from the slot after start on one slot earlier, dropping rows left without items.
    template <class T> void MoveFrontGridData(int startDataIndex, bool checkGroup) {
        auto rows = GetDataList<std::vector<T>>();
        if (!rows || rowCellCount <= 0 || startDataIndex < 0) {
            return;
        }
        const int n = rowCellCount;
        for (int b = startDataIndex; b <= LastSlot(*rows); ++b) {
            const int c = b + 1;
            if (!SlotExists(*rows, c)) {
                SetSlot(*rows, b, T{});
                continue;
            }
            T moved = Slot(*rows, c);
            if (checkGroup && IsGroupItem(moved)) {
                SetSlot(*rows, b, T{});
                break;
            }
            SetSlot(*rows, b, moved);
            if (c % n == 0 && moved == T{}) {
                rows->erase(rows->begin() + c / n);
            }
        }
        const auto startRow = static_cast<size_t>(startDataIndex / n);
        for (size_t r = rows->size(); r-- > startRow;) {
            if (!HoldsAny((*rows)[r])) {
                rows->erase(rows->begin() + static_cast<std::ptrdiff_t>(r));
            }
        }
    }

private:
    void ReplaceSource(std::shared_ptr<ReuseScrollDataSource> source);
    void MoveTo(int dataIndex, float offset);
    void Finish(bool withUpdate);
    bool CheckInsertIndex(int index, size_t size) const;
    void LogNoList(const char* operation) const;

    template <class T> std::shared_ptr<std::vector<T>> ListFor(const char* operation) const {
        auto list = GetDataList<T>();
        if (!list) {
            LogNoList(operation);
        }
        return list;
    }
    template <class T> std::shared_ptr<std::vector<std::vector<T>>> RowsFor(const char* operation) const {
        if (rowCellCount <= 0) {
            engine::Log::Error("ReuseScroller on '{}': {} on a grid of {} cells a row", Name(), operation,
                               rowCellCount);
            return nullptr;
        }
        return ListFor<std::vector<T>>(operation);
    }

    template <class T> static bool IsGroupItem(const T& item) {
        if constexpr (std::is_pointer_v<T>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
            if constexpr (std::is_polymorphic_v<Pointee>) {
                const auto* grid = dynamic_cast<const IGridItem*>(item);
                return grid != nullptr && grid->IsGroupItem();
            } else {
                return false;
            }
        } else if constexpr (requires { item.get(); }) {
            return IsGroupItem(item.get());
        } else {
            return false;
        }
    }
    template <class T> static bool ContainsInRows(const std::vector<std::vector<T>>& rows, const T& data) {
        return std::any_of(rows.begin(), rows.end(), [&](const std::vector<T>& row) {
            return std::find(row.begin(), row.end(), data) != row.end();
        });
    }
    template <class T> static bool HoldsAny(const std::vector<T>& row) {
        return std::any_of(row.begin(), row.end(), [](const T& slot) { return slot != T{}; });
    }
    // Slots by data index. A slot exists where its row does and the row is long enough; writing past a short
    // row's end lengthens it with empty slots, never past n.
    template <class T> bool SlotExists(const std::vector<std::vector<T>>& rows, int index) const {
        const auto r = static_cast<size_t>(index / rowCellCount);
        const auto c = static_cast<size_t>(index % rowCellCount);
        return index >= 0 && r < rows.size() && c < rows[r].size();
    }
    template <class T> const T& Slot(const std::vector<std::vector<T>>& rows, int index) const {
        return rows[static_cast<size_t>(index / rowCellCount)][static_cast<size_t>(index % rowCellCount)];
    }
    template <class T> void SetSlot(std::vector<std::vector<T>>& rows, int index, const T& value) const {
        const auto r = static_cast<size_t>(index / rowCellCount);
        const auto c = static_cast<size_t>(index % rowCellCount);
        if (index < 0 || r >= rows.size()) {
            return;
        }
        if (c >= rows[r].size()) {
            if (value == T{}) {
                return;
            }
            rows[r].resize(c + 1, T{});
        }
        rows[r][c] = value;
    }
    template <class T> int LastSlot(const std::vector<std::vector<T>>& rows) const {
        if (rows.empty()) {
            return -1;
        }
        return static_cast<int>(rows.size() - 1) * rowCellCount + static_cast<int>(rows.back().size()) - 1;
    }

    std::function<float(int)> getListItemSize;
    int rowCellCount = 0;
    std::shared_ptr<ReuseScrollDataSource> dataSource = ReuseScrollSendIndexSource::Instance();
    engine::RecyclingScrollView* scroller = nullptr;
};

} // namespace UI
