#pragma once

#include "engine/core/EnumTraits.h"

// Facing of characters and structures on the stage grid. Front faces down the screen (-y), Back up (+y). The
// member names enter sprite paths ("T01_Front"), and layouts store the numbers: never rename or reorder.
enum class Direction { Left = 0, Right = 1, Front = 2, Back = 3 };
TINDLEBY_ENUM(Direction, Left, Right, Front, Back)
