/*
 * Drives the played stage: it builds the map and its object pool, keeps the list of orderable
 * products, and sends in customers. CreateMap must come before Init, because Init reads the
 * unlocked stations and hands the pool to a new spawn manager. Init then starts a loop that waits,
 * checks that something is orderable, and fills either the cash desks or one table chair. The
 * customers' orders are drawn from the same product list, which grows as stations are unlocked.
 * One cancellation source, replaced at each entry that has a map, governs the loop and its desk
 * passes.
 */
#include "stage/Stage.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/StageProductData.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/CustomerSpawnManager.h"
#include "stage/InGameManager.h"
#include "stage/PromotionManager.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/effects/PoolManager.h"
#include "stage/map/StageMap.h"
#include "stage/map/StageMapData.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/StructureLinks.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>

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

int SecondsToMilliseconds(float seconds) {
    return Utils::ExtensionUtil::GetMilliSecond(seconds);
}

} // namespace

Stage::Stage() = default;

Stage::~Stage() {
    if (tokenSource) {
        tokenSource->Cancel();
    }
}

const engine::FieldList<Stage>& Stage::Fields() {
    static const engine::FieldList<Stage> none;
    return none;
}

// The Map object sits at the stage's origin with no rotation and a scale of one. Generate must run
// before CreatePool, which counts the chairs of the generated tables to size the pool: tables of
// 4, 2 and 2 chairs give a pool for 8.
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
    // The hooks are shared by all structures and can outlive this stage, so they hold a Ref that
    // tests false once the stage is gone. They ask for the pool at each call instead of keeping
    // its pointer, which a later CreatePool would leave dangling.
    StructureLinks::takeUnlockBox = [self](PoolType type, engine::Vector3 position) -> UnlockBox* {
        PoolManager* current = self ? self->Pool() : nullptr;
        return current != nullptr ? current->Get<UnlockBox>(type, position) : nullptr;
    };
    StructureLinks::releaseUnlockBox = [self](UnlockBox& box) {
        PoolManager* current = self ? self->Pool() : nullptr;
        // A box goes back only to the pool that made it; a box from a replaced pool would
        // otherwise mix into the current one.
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
    // The previous entry's loop stops first, whatever becomes of this entry.
    if (tokenSource) {
        tokenSource->Cancel();
        tokenSource.reset();
    }
    // Cleared before the map is checked, so an entry without a map ends with nothing orderable and
    // no loop running.
    availableProductDataList.clear();
    StageMap* stageMap = map.Get();
    if (stageMap == nullptr) {
        return;
    }
    for (const auto& [key, station] : stageMap->UpgradeStationByKey()) {
        if (station->IsUnlocked() && station->ProductData() != nullptr) {
            availableProductDataList.push_back(station->ProductData()->ToWeightData());
        }
    }

    // The old spawn manager goes first: it held the previous entry's pool.
    customerSpawnManager.reset();
    customerSpawnManager = std::make_unique<CustomerSpawnManager>(pool.get(), stageMap->EnterPoint());
    // The old manager is destroyed before the new one is constructed. Its wait is thus cancelled
    // before the new manager reads the saved dates and starts a wait of its own.
    promotionManager.reset();
    const InGameManager* manager = InGameManager::Instance();
    const Dataset::StageInfoGameData* stageData = manager != nullptr ? manager->StageData() : nullptr;
    promotionManager = std::make_unique<PromotionManager>(stageData != nullptr ? stageData->key : std::string(),
                                                          manager != nullptr ? manager->GetCancellationTokenOnDestroy()
                                                                             : engine::CancellationToken());

    // The loop starts last because its passes use the spawn manager created above. Linking to the
    // stage's own token makes the loop end with the stage as well as at the next entry.
    tokenSource = std::make_unique<engine::CancellationSource>(
        engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()}));
    spawnLoop = SpawnCustomerLoop(tokenSource->Token());
}

std::vector<std::string> Stage::GetAvailableProductKeys() const {
    std::vector<std::string> keys;
    for (const ProductEntry& entry : availableProductDataList) {
        keys.push_back(entry.data->key);
    }
    return keys;
}

void Stage::UnlockProduct(const Dataset::StageProductData& productData) {
    // Products are compared by the address of their row, not by key, and the list keeps that
    // pointer, so the rows must outlive the entries.
    const bool listed = std::any_of(availableProductDataList.begin(), availableProductDataList.end(),
                                    [&](const ProductEntry& entry) { return entry.data == &productData; });
    if (listed) {
        engine::Log::Warning("Stage: {} is orderable already", productData.key);
        return;
    }
    availableProductDataList.push_back(productData.ToWeightData());
}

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
    const Dataset::StageProductData* product = nullptr;
    if (promotionManager && promotionManager->HasPromotion()) {
        // A restored key may name a product of another stage (one promotion key serves all stages): an order for
        // it would wait for a station that is not there.
        const auto promoted =
            std::find_if(availableProductDataList.begin(), availableProductDataList.end(),
                         [&](const ProductEntry& entry) { return promotionManager->IsPromotion(entry.data->key); });
        // A missed draw falls through to the weighted pick, which still contains the promoted
        // product, so its real share is above the constant. With a constant of 0.3 and two
        // products of equal weight, it gets about 0.3 + 0.7 × 0.5 = 0.65 of the orders.
        if (promoted != availableProductDataList.end() &&
            engine::Random::Value() <= Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionWeight)) {
            product = promoted->data;
        }
    }
    if (product == nullptr) {
        product = Utils::WeightRandom::GetRandom(availableProductDataList);
    }
    if (product == nullptr) {
        // Every weight is 0: an order must still name an orderable product.
        product = availableProductDataList.front().data;
    }
    // Stays at one unit when there is no map or no station for the product.
    int count = 1;
    if (const StageMap* stageMap = map.Get()) {
        if (const UpgradeStation* station = stageMap->GetUpgradeStation(product->key)) {
            count = station->GetRandomProductOrderCount();
        }
    }
    return ProductOrderData(product->key, std::max(count, 1));
}

engine::Task<> Stage::SpawnCustomerLoop(engine::CancellationToken token) {
    while (true) {
        // The wait comes first: the first customer walks in a moment after the entry, once the stage is built.
        const float seconds = engine::Random::Range(0.5f, 1.5f) +
                              Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerSpawnDelayBase);
        co_await engine::Tasks::Delay(SecondsToMilliseconds(seconds), token);
        // The map is read again after each wait, since it may have been replaced or destroyed
        // meanwhile. With nothing orderable the round is skipped and the loop goes on.
        const StageMap* stageMap = map.Get();
        if (stageMap != nullptr && AvailableProductCount() > 0) {
            if (!stageMap->CashDesks().empty()) {
                // The desk pass runs beside the loop, not inside it, so its gaps do not delay the
                // next round. Passes can overlap: five desks one second apart take five seconds,
                // while the next round may come after two. CanWait is therefore asked just before
                // each desk gets its customer.
                SpawnCashDeskCustomers(token).Forget();
            } else {
                SpawnTableCustomer();
            }
        }
    }
}

void Stage::StopSpawning() {
    // The cancelled source is kept, so a pass in progress stops at its next wait too, and the next
    // Init replaces the source.
    if (tokenSource) {
        tokenSource->Cancel();
    }
}

engine::Task<> Stage::SpawnCashDeskCustomers(engine::CancellationToken token) {
    const StageMap* stageMap = map.Get();
    if (stageMap == nullptr) {
        co_return;
    }
    // The desks are copied as Refs because the pass suspends between them. Walking the map's own
    // list across a wait would break if the map were destroyed, whereas a destroyed desk here
    // reads as null and is skipped.
    std::vector<engine::Ref<CashDesk>> desks;
    for (CashDesk* desk : stageMap->CashDesks()) {
        desks.emplace_back(desk);
    }
    const int gap =
        SecondsToMilliseconds(Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerSpawnDelayCashDesk));
    for (const engine::Ref<CashDesk>& handle : desks) {
        CashDesk* desk = handle.Get();
        if (desk == nullptr || !desk->CanWait()) {
            continue;
        }
        if (CustomerBase* customer = customerSpawnManager->GetCustomer()) {
            desk->OnStartWait(customer);
        }
        // Skipped desks cost no time, as the gap follows only a desk with room, even if no
        // customer could be had for it.
        co_await engine::Tasks::Delay(gap, token);
    }
}

void Stage::SpawnTableCustomer() {
    CustomerTable* table = GetEmptyChairTable();
    if (table == nullptr) {
        return;
    }
    // The table was just chosen for having an empty chair and nothing suspends in between, so the
    // chair is still free here. Without a customer the chair is left as it is.
    CustomerChair* chair = table->GetEmptyChair();
    if (CustomerBase* customer = customerSpawnManager->GetCustomer()) {
        customer->SetChair(chair);
    }
}
