#include "game/services/ItemState.h"

#include "foundation/data/ItemInfoGameData.h"
#include "game/services/ItemService.h"

#include <utility>

ItemState::ItemState(std::string itemKey, std::int32_t startAmount)
    : key(std::move(itemKey)), amount(startAmount),
      // Keys without a row are allowed (they still count), so a miss is no error here.
      info(Dataset::ItemInfoGameData::HasValue(key) ? Dataset::ItemInfoGameData::Get(key) : nullptr) {}

void ItemState::IncreaseAmount(std::int32_t value) {
    Change(value);
}

void ItemState::DecreaseAmount(std::int32_t value) {
    Change(-static_cast<std::int64_t>(value));
}

void ItemState::Change(std::int64_t delta) {
    // Held while the listeners run: one of them may rebuild the inventory and drop this state from its map.
    const std::shared_ptr<ItemState> keepAlive = weak_from_this().lock();
    amount = ItemService::SaturatingAdd(amount, delta);
    // Stored before the listeners run: a listener that throws, or restarts the services, cannot lose the change.
    ItemService::SaveItems();
    onChangedData.Invoke();
}
