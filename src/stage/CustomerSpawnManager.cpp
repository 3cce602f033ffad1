/*
 * Chooses the next customer by a random draw and takes it from the stage pool at the enter point.
 * GetCustomer falls back to a normal customer when the draw goes against a special one or none can
 * be taken. The list of keys in use links the methods: GetSpecialCustomer adds a key, and that
 * customer cannot be chosen again until ReleaseSpecialCustomer removes it.
 */
#include "stage/CustomerSpawnManager.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/util/ExtensionUtil.h"
#include "game/services/UserService.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/SpecialCustomer.h"
#include "stage/effects/PoolManager.h"

#include <algorithm>

CustomerSpawnManager::CustomerSpawnManager(PoolManager* stagePool, engine::Transform* enter)
    : pool(stagePool), enterPoint(enter) {}

CustomerBase* CustomerSpawnManager::GetCustomer() {
    if (GetIsSpawnSpecial()) {
        if (SpecialCustomer* special = GetSpecialCustomer()) {
            return special;
        }
    }
    return GetNormalCustomer();
}

bool CustomerSpawnManager::GetIsSpawnSpecial() const {
    const float normalShare = Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerSpecialSpawnWeight);
    // With a weight of 0.9, a draw of 0.95 allows a special customer and 0.5 does not. The number
    // is drawn even when no special customer is free.
    const float draw = engine::Random::Value();
    const std::vector<std::string>& unlocked = UserService::UnlockedCustomerList();
    const auto notOnStage = std::count_if(unlocked.begin(), unlocked.end(), [this](const std::string& key) {
        return std::find(usingCustomerKeyList.begin(), usingCustomerKeyList.end(), key) == usingCustomerKeyList.end();
    });
    return notOnStage > 0 && normalShare <= draw;
}

SpecialCustomer* CustomerSpawnManager::GetSpecialCustomer() {
    if (pool == nullptr) {
        return nullptr;
    }
    std::string chosen;
    for (const std::string& key : Utils::ExtensionUtil::Shuffle(UserService::UnlockedCustomerList())) {
        if (std::find(usingCustomerKeyList.begin(), usingCustomerKeyList.end(), key) == usingCustomerKeyList.end()) {
            chosen = key;
            break;
        }
    }
    // Still empty when nothing is unlocked or every unlocked key is in use.
    if (chosen.empty()) {
        return nullptr;
    }
    SpecialCustomer* customer = pool->GetSpecialCustomer<SpecialCustomer>(enterPoint.Get());
    if (customer == nullptr) {
        return nullptr;
    }
    customer->Init(chosen);
    // Recorded only once the pool has delivered, so a failed take leaves the key free for a later
    // try.
    usingCustomerKeyList.push_back(chosen);
    return customer;
}

CustomerBase* CustomerSpawnManager::GetNormalCustomer() {
    return pool != nullptr ? pool->GetNormalCustomer<CustomerBase>(enterPoint.Get()) : nullptr;
}

void CustomerSpawnManager::ReleaseSpecialCustomer(const std::string& customerKey) {
    const auto found = std::find(usingCustomerKeyList.begin(), usingCustomerKeyList.end(), customerKey);
    // A key that is not in use is ignored, so releasing twice changes nothing.
    if (found != usingCustomerKeyList.end()) {
        usingCustomerKeyList.erase(found);
    }
}
