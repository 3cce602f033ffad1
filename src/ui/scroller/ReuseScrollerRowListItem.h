#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/scroller/ReuseScrollerListItem.h"
#include "ui/widgets/CanvasUtil.h"

#include <concepts>
#include <cstddef>
#include <vector>

namespace UI {

// A grid row: binds the TItem cells among its children to the items of one row, in child order. Cells past the
// row's end are made invisible (alpha 0, no raycasts) but stay active and keep their old data, so the row keeps
// its layout.
template <class TItem, class T>
requires std::derived_from<TItem, ReuseScrollerListItem<T>>
class ReuseScrollerRowListItem : public ReuseScrollerListItem<std::vector<T>> {
public:
    // The live cells, in child order.
    std::vector<TItem*> ListItems() const {
        std::vector<TItem*> cells;
        for (const engine::Ref<TItem>& cell : listItems) {
            if (TItem* live = cell.Get()) {
                cells.push_back(live);
            }
        }
        return cells;
    }

    void Bind(const std::vector<T>& row) override {
        for (size_t i = 0; i < listItems.size(); ++i) {
            TItem* cell = listItems[i].Get();
            if (cell == nullptr) {
                continue;
            }
            cell->MakeReusable();
            engine::GameObject* object = cell->GetGameObject();
            auto* group = object->GetComponent<engine::CanvasGroup>();
            if (group == nullptr) {
                group = object->AddComponent<engine::CanvasGroup>();
            }
            const bool inRow = i < row.size();
            CanvasUtil::SetVisible(group, inRow);
            if (inRow) {
                cell->Bind(row[i]);
            }
        }
    }

protected:
    // After the cell's own creation step: the active cells of the row, in hierarchy order.
    void Awake() override {
        ReuseScrollerListItem<std::vector<T>>::Awake();
        listItems.clear();
        for (TItem* cell : this->GetGameObject()->template GetComponentsInChildren<TItem>(false)) {
            if (static_cast<const void*>(cell) != static_cast<const void*>(this)) {
                listItems.emplace_back(cell);
            }
        }
    }

private:
    std::vector<engine::Ref<TItem>> listItems;
};

} // namespace UI
