/*
 * Applies a customer's single ability to a base number. Each query compares abilityType with the
 * kinds it reacts to and otherwise starts from the plain base, so one ability never alters two of
 * the results.
 */
#include "stage/characters/CustomerStatManager.h"

#include "engine/core/Log.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/StageInfoGameData.h"
#include "stage/InGameManager.h"

double CustomerStatManager::GetPirce(double price) const {
    // The value is a share added to 1: 0.5 turns a price of 50 into 75.
    return abilityType == Dataset::AbilityType::CUSTOMER_INCREASE_PRICE_RATE ? price * (1 + abilityValue) : price;
}

float CustomerStatManager::GetMovementSpeed() const {
    const float base = Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::CustomerMovementSpeedBase);
    return abilityType == Dataset::AbilityType::CUSTOMER_INCREASE_MOVEMENT_SPEED_RATE ? base * (1 + abilityValue)
                                                                                      : base;
}

int CustomerStatManager::GetOrderCount(int orderCount) const {
    int count = orderCount;
    if (abilityType == Dataset::AbilityType::CUSTOMER_MAX_ORDER_COUNT) {
        const InGameManager* manager = InGameManager::Instance();
        const Dataset::StageInfoGameData* stage = manager != nullptr ? manager->StageData() : nullptr;
        // The requested count is ignored here. Without a manager or stage data the result is 0,
        // which the check below raises to 1.
        count = stage != nullptr ? static_cast<int>(stage->productOrderCountWeights.size()) : 0;
    } else if (abilityType == Dataset::AbilityType::CUSTOMER_INCREASE_ORDER_COUNT_RATE) {
        // The cast comes before the multiplication, so a value of 0.5 makes 3 x 0 = 0 and the
        // customer orders 1.
        count = orderCount * static_cast<int>(abilityValue);
    }
    if (count < 1) {
        engine::Log::Warning("Customer ability {} ({}) makes an order of {} from {}; the customer orders 1",
                             engine::EnumToName(abilityType), abilityValue, count, orderCount);
        return 1;
    }
    return count;
}
