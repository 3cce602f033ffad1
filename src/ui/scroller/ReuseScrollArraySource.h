#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "ui/scroller/ReuseScrollDataSource.h"
#include "ui/scroller/ReuseScrollItemPresenter.h"
#include "ui/scroller/ReuseScrollerListItem.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace UI {

namespace detail {

// The presenter an item is, when the item is a pointer to one (raw or shared); null otherwise.
template <class T> ReuseScrollItemPresenterBase* AsPresenter(const T& item) {
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_polymorphic_v<Pointee>) {
            return dynamic_cast<ReuseScrollItemPresenterBase*>(const_cast<Pointee*>(item));
        }
    } else if constexpr (requires { item.get(); }) {
        return AsPresenter(item.get());
    }
    return nullptr;
}

} // namespace detail

// The items of a list, shared with the screen that gave them: the screen's later changes to the list are what
// the scroller shows on its next update.
template <class T> class ReuseScrollArraySource : public ReuseScrollDataSource {
public:
    explicit ReuseScrollArraySource(std::shared_ptr<std::vector<T>> list) : DataList(std::move(list)) {}

    std::shared_ptr<std::vector<T>> DataList;
    const std::type_info* presenterType = nullptr; // kept for the presenter cells; nothing sets it

    int Count() const override { return DataList ? static_cast<int>(DataList->size()) : 0; }

    // Rebinds the ReuseScrollerListItem<T> on the transform to item idx and names its object after the index.
    void ProvideData(engine::Transform* transform, int idx) override {
        auto* cell =
            transform != nullptr ? transform->GetGameObject()->GetComponent<ReuseScrollerListItem<T>>() : nullptr;
        const int count = Count();
        if (idx < 0 || idx >= count || count == 0) {
            engine::Log::Error("{}, {} Data List is Strange DataList.Count : {}, idx : {}",
                               transform != nullptr ? transform->GetGameObject()->Name() : std::string(), "", count,
                               idx);
            return;
        }
        if (cell == nullptr) {
            engine::Log::Error("{} has no cell for this list's items; item {} is not shown",
                               transform != nullptr ? transform->GetGameObject()->Name() : std::string("A cell"), idx);
            return;
        }
        cell->MakeReusable();
        cell->Bind((*DataList)[static_cast<size_t>(idx)]);
        cell->GetGameObject()->SetName("ReuseItemPresenter " + std::to_string(idx));
    }

    void Destroy() override {
        if (!DataList) {
            return;
        }
        for (const T& item : *DataList) {
            if (ReuseScrollItemPresenterBase* presenter = detail::AsPresenter(item)) {
                presenter->Destroy();
            }
        }
    }
};

} // namespace UI
