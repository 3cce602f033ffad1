#include "game/services/AmountState.h"

#include "game/services/ItemService.h"

#include <utility>

AmountState::AmountState(std::string stateKey, std::int32_t startAmount, void (*saveCollection)())
    : key(std::move(stateKey)), amount(startAmount), save(saveCollection) {}

void AmountState::IncreaseAmount(std::int32_t value) {
    Change(value);
}

void AmountState::DecreaseAmount(std::int32_t value) {
    Change(-static_cast<std::int64_t>(value));
}

void AmountState::Change(std::int64_t delta) {
    // Held while the listeners run: one of them may rebuild the inventory and drop this state from its map.
    const std::shared_ptr<AmountState> keepAlive = weak_from_this().lock();
    amount = ItemService::SaturatingAdd(amount, delta);
    // Stored before the listeners run: a listener that throws, or restarts the services, cannot lose the change.
    save();
    onChangedData.Invoke();
}
