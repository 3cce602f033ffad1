#include "stage/Stage.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/data/StageProductData.h"
#include "stage/map/StageMap.h"
#include "stage/map/StageMapData.h"
#include "stage/structures/UpgradeStation.h"

const engine::FieldList<Stage>& Stage::Fields() {
    static const engine::FieldList<Stage> none;
    return none;
}

void Stage::CreateMap(const StageMapData& mapData) {
    engine::GameObject* object = engine::GameObject::Create("Map", GetTransform());
    engine::Transform* transform = object->GetTransform();
    transform->SetLocalPosition({});
    transform->SetLocalEulerAngles({});
    transform->SetLocalScale(engine::Vector3::One());
    StageMap* created = object->AddComponent<StageMap>();
    map = created;
    isSelfPickupMode = mapData.isSelfPickupMode;
    created->Generate(mapData);
}

void Stage::Init() {
    availableProductDataList.clear();
    StageMap* stageMap = map.Get();
    if (stageMap == nullptr) {
        return;
    }
    for (UpgradeStation* station : stageMap->UpgradeStations()) {
        if (station->IsUnlocked() && station->ProductData() != nullptr) {
            availableProductDataList.push_back(station->ProductData()->ToWeightData());
        }
    }
}

std::vector<std::string> Stage::GetAvailableProductKeys() const {
    std::vector<std::string> keys;
    for (const ProductEntry& entry : availableProductDataList) {
        keys.push_back(entry.data->key);
    }
    return keys;
}
