#include "game/services/ItemState.h"

#include "foundation/data/ItemInfoGameData.h"
#include "game/services/ItemService.h"

#include <utility>

ItemState::ItemState(std::string itemKey, std::int32_t startAmount)
    : AmountState(std::move(itemKey), startAmount, &ItemService::SaveItems),
      // Keys without a row are allowed (they still count), so a miss is no error here.
      info(Dataset::ItemInfoGameData::HasValue(Key()) ? Dataset::ItemInfoGameData::Get(Key()) : nullptr) {}
