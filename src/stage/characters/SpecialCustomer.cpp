#include "stage/characters/SpecialCustomer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "stage/CustomerSpawnManager.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/EquippedCharacterRenderer.h"

const engine::FieldList<SpecialCustomer>& SpecialCustomer::Fields() {
    static const engine::FieldList<SpecialCustomer> none;
    return none;
}

CustomerStatManager SpecialCustomer::CreateStatManager() const {
    return info != nullptr ? CustomerStatManager(info->abilityType, info->abilityValue) : CustomerStatManager();
}

std::string SpecialCustomer::GetSpriteNameKey() const {
    return info != nullptr ? info->key : CharacterBase::GetSpriteNameKey();
}

std::string SpecialCustomer::CharacterKey() const {
    return info != nullptr ? info->characterKey : CharacterBase::GetSpriteNameKey();
}

std::unique_ptr<CharacterRenderer> SpecialCustomer::CreateCharacterRenderer() {
    const std::string characterKey = CharacterKey();
    return std::make_unique<EquippedCharacterRenderer>(ModelRoot(), characterKey, characterKey, false);
}

void SpecialCustomer::Start() {
    CustomerBase::Start();
    started = true;
}

void SpecialCustomer::Init(const std::string& key) {
    if (!Dataset::SpecialCustomerInfoGameData::HasValue(key)) {
        engine::Log::Error("Special customer: no row '{}'", key);
        return;
    }
    info = Dataset::SpecialCustomerInfoGameData::Get(key);
    // Set here as well as at the first frame: a customer that orders before its first frame pays and walks with
    // this key's ability, and a re-used one drops the last key's.
    stat = CreateStatManager();
    // Re-skinned with the character key, the name its sprites are drawn under, as a fresh one is.
    if (started && GetCharacterRenderer() != nullptr) {
        GetCharacterRenderer()->SetConceptKey(info->characterKey);
        GetCharacterRenderer()->RefreshDirection(GetDirection());
    }
}

void SpecialCustomer::OnExit() {
    const InGameManager* manager = InGameManager::Instance();
    const Stage* stage = manager != nullptr ? manager->GetStage() : nullptr;
    CustomerSpawnManager* spawner = stage != nullptr ? stage->GetCustomerSpawnManager() : nullptr;
    if (spawner != nullptr && info != nullptr) {
        spawner->ReleaseSpecialCustomer(info->key);
    }
    CustomerBase::OnExit();
}
