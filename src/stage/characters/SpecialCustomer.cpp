#include "stage/characters/SpecialCustomer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "stage/ai/BehaviorTree.h"
#include "stage/characters/EquippedCharacterRenderer.h"

const engine::FieldList<SpecialCustomer>& SpecialCustomer::Fields() {
    static const engine::FieldList<SpecialCustomer> none;
    return none;
}

std::unique_ptr<BT::BehaviorTree> SpecialCustomer::GetBehaviorTree() {
    // The customer's tree comes with the customers' behaviour; until then it walks only when told to.
    return nullptr;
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
    // Re-skinned with the character key, the name its sprites are drawn under, as a fresh one is.
    if (started && GetCharacterRenderer() != nullptr) {
        GetCharacterRenderer()->SetConceptKey(info->characterKey);
        GetCharacterRenderer()->RefreshDirection(GetDirection());
    }
}
