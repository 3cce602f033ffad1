#pragma once

#include "engine/core/EnumTraits.h"

// The timed buffs. Their member names are stored (each timer under its name + "CoolTime") and typed by the
// shop-management items, so the names and their order are part of the save format: never rename or reorder.
// The buff timer service exposes this as CoolTimeChecker::CoolTimeType; it lives here because the save keys and
// the cloud snapshot need it below the player services.
enum class CoolTimeType { earnCoinDouble = 0, earnCoinFiveRate = 1, shareCharacterStat = 2, coinBooster = 3 };
TINDLEBY_ENUM(CoolTimeType, earnCoinDouble, earnCoinFiveRate, shareCharacterStat, coinBooster)
