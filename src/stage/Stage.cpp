#include "stage/Stage.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/StageProductData.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/effects/PoolManager.h"
#include "stage/map/StageMap.h"
#include "stage/map/StageMapData.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/StructureLinks.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>

Stage::Stage() = default;
Stage::~Stage() = default;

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
    CreatePool();
}

void Stage::CreatePool() {
    int chairCount = 0;
    for (const CustomerTable* table : map->CustomerTables()) {
        chairCount += table->ChairCount();
    }
    // The old pool goes first, so its "Pool Group" is never mistaken for the new one's.
    pool.reset();
    pool = std::make_unique<PoolManager>(GetTransform(), chairCount);

    // The structures take their unlock boxes and one-shot effects from this pool from now on, including the boxes
    // the map's Init shows for what is still locked.
    const engine::Ref<Stage> self(this);
    StructureLinks::takeUnlockBox = [self](PoolType type, engine::Vector3 position) -> UnlockBox* {
        PoolManager* current = self ? self->Pool() : nullptr;
        return current != nullptr ? current->Get<UnlockBox>(type, position) : nullptr;
    };
    StructureLinks::releaseUnlockBox = [self](UnlockBox& box) {
        PoolManager* current = self ? self->Pool() : nullptr;
        if (current != nullptr && current->Owns(box)) {
            current->Release(&box);
            return;
        }
        // A box of an earlier stage's pool, or one made without a pool: it is simply gone.
        box.GetGameObject()->SetActive(false);
        engine::GameObject::Destroy(box.GetGameObject());
    };
    StructureLinks::playEffect = [self](PoolType effect, engine::Vector3 position) {
        if (PoolManager* current = self ? self->Pool() : nullptr) {
            current->GetEffect(effect, position);
        }
    };
}

void Stage::OnDestroy() {
    StructureLinks::takeUnlockBox = nullptr;
    StructureLinks::releaseUnlockBox = nullptr;
    StructureLinks::playEffect = nullptr;
}

StageMap* Stage::Map() const {
    return map.Get();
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

void Stage::UnlockProduct(const Dataset::StageProductData& productData) {
    const bool listed = std::any_of(availableProductDataList.begin(), availableProductDataList.end(),
                                    [&](const ProductEntry& entry) { return entry.data == &productData; });
    if (listed) {
        engine::Log::Warning("Stage: {} is orderable already", productData.key);
        return;
    }
    availableProductDataList.push_back(productData.ToWeightData());
}

CustomerTable* Stage::GetEmptyChairTable() const {
    StageMap* stageMap = map.Get();
    if (stageMap == nullptr) {
        return nullptr;
    }
    for (CustomerTable* table : Utils::ExtensionUtil::Shuffle(stageMap->CustomerTables())) {
        if (table->IsAvailable() && table->HasEmptyChair()) {
            return table;
        }
    }
    return nullptr;
}

std::optional<ProductOrderData> Stage::GetRandomProductOrderData(const CustomerBase* customer) const {
    (void)customer; // its abilities pass through CustomerStatManager::GetOrderCount in CustomerBase::OrderProduct
    if (availableProductDataList.empty()) {
        return std::nullopt;
    }
    const Dataset::StageProductData* product = Utils::WeightRandom::GetRandom(availableProductDataList);
    if (product == nullptr) {
        // Every weight is 0: an order must still name an orderable product.
        product = availableProductDataList.front().data;
    }
    int count = 1;
    if (const StageMap* stageMap = map.Get()) {
        if (const UpgradeStation* station = stageMap->GetUpgradeStation(product->key)) {
            count = station->GetRandomProductOrderCount();
        }
    }
    return ProductOrderData(product->key, std::max(count, 1));
}

namespace {

template <class T> T* FirstWithKey(const std::vector<T*>& list, const std::string& key) {
    for (T* item : list) {
        if (item->Key() == key) {
            return item;
        }
    }
    return nullptr;
}

template <class T> void UnlockTarget(T* target, bool isImmediate) {
    if (target == nullptr) {
        return;
    }
    if (isImmediate) {
        target->UnlockImmediate();
    } else {
        target->Unlock();
    }
}

} // namespace

void Stage::UnlockCustomerTable(const std::string& key, bool isImmediate) {
    if (StageMap* stageMap = map.Get()) {
        UnlockTarget(FirstWithKey(stageMap->CustomerTables(), key), isImmediate);
    }
}

void Stage::UnlockEmployee(const std::string& key, bool isImmediate) {
    if (StageMap* stageMap = map.Get()) {
        UnlockTarget(FirstWithKey(stageMap->Employees(), key), isImmediate);
    }
}
