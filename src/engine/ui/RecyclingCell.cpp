/*
 * Finds the component and game object behind a cell by a run-time cross-cast, giving null when the
 * cell is not mixed into a component.
 */
#include "engine/ui/RecyclingCell.h"

#include "engine/core/Component.h"

namespace engine {

Component* RecyclingCell::CellComponent() {
    return dynamic_cast<Component*>(this);
}

const Component* RecyclingCell::CellComponent() const {
    return dynamic_cast<const Component*>(this);
}

GameObject* RecyclingCell::CellObject() const {
    const Component* component = CellComponent();
    return component != nullptr ? component->GetGameObject() : nullptr;
}

} // namespace engine
