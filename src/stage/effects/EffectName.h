#pragma once

#include "engine/core/EnumTraits.h"

// The one-shot effects EffectManager plays. Each name is also a PoolType of the same name, which is how an effect
// finds its pool: renaming one breaks that pairing.
enum class EffectName { UnlockBoxSmall = 0, UnlockBoxLarge = 1, ReceiveProduct = 2, ExplosionLevelUp = 3 };
TINDLEBY_ENUM(EffectName, UnlockBoxSmall, UnlockBoxLarge, ReceiveProduct, ExplosionLevelUp)
