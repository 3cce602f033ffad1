#include "stage/structures/WanderingStore.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"

const engine::FieldList<WanderingStore>& WanderingStore::Fields() {
    static const engine::FieldList<WanderingStore> none;
    return none;
}

void WanderingStore::InitModelRenderers(const std::vector<EditorStructureData::ModelData>& modelDatas) {
    (void)modelDatas;
}

void WanderingStore::RefreshSortingOrder(int sortingOrder) {
    engine::Transform* own = GetTransform();
    if (own->ChildCount() == 0) {
        return;
    }
    if (auto* group = own->GetChild(0)->GetGameObject()->GetComponent<engine::SortingGroup>()) {
        group->sortingOrder = sortingOrder;
    }
}
