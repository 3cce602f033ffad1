#pragma once

#include "engine/core/EnumTraits.h"

namespace Dataset {

// How a uniform is obtained.
enum class AcquireType { None = 0, Event = 1, Package = 2, InviteFriend = 3, StageClear = 4 };
TINDLEBY_ENUM(AcquireType, None, Event, Package, InviteFriend, StageClear)

} // namespace Dataset
