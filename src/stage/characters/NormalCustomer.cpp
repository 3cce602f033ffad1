/*
 * Draws a customer's sprite key from the running stage's data before the common customer start
 * runs.
 */
#include "stage/characters/NormalCustomer.h"

#include "engine/assets/Reflection.h"
#include "foundation/data/StageInfoGameData.h"
#include "stage/InGameManager.h"

const engine::FieldList<NormalCustomer>& NormalCustomer::Fields() {
    static const engine::FieldList<NormalCustomer> none;
    return none;
}

void NormalCustomer::Start() {
    const InGameManager* manager = InGameManager::Instance();
    if (manager != nullptr && manager->StageData() != nullptr) {
        std::string drawn = manager->StageData()->GetRandomCustomerKey();
        if (!drawn.empty()) {
            // Without a manager, stage data or a drawn key, the initial key stays.
            spriteNameKey = std::move(drawn);
        }
    }
    // Comes last so that the base start already sees the drawn key.
    CustomerBase::Start();
}
