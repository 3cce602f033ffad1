#pragma once

#include "engine/core/EnumTraits.h"

namespace engine {

// Where text sits in its rect and where a layout group packs its children. The order matters: index % 3 is the
// column (left, centre, right) and index / 3 the row (upper, middle, lower).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
TINDLEBY_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)

} // namespace engine
