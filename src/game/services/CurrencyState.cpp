#include "game/services/CurrencyState.h"

#include "game/services/ItemService.h"

void CurrencyState::IncreaseAmount(std::int32_t value) {
    Change(value);
}

void CurrencyState::DecreaseAmount(std::int32_t value) {
    Change(-static_cast<std::int64_t>(value));
}

void CurrencyState::Change(std::int64_t delta) {
    // Held while the listeners run: one of them may rebuild the inventory and drop this state from its map.
    const std::shared_ptr<CurrencyState> keepAlive = weak_from_this().lock();
    amount = ItemService::SaturatingAdd(amount, delta);
    // Stored before the listeners run: a listener that throws, or restarts the services, cannot lose the change.
    ItemService::SaveCurrencies();
    onChangedData.Invoke();
}
