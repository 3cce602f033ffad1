#pragma once

#include "engine/core/EnumTraits.h"

// The sides on which a piece of a mergeable sprite set (a counter built of several pieces) has a neighbour of the
// same set. The member names end the variant sprites' paths ("Counter_Horizontal"), so never rename them.
enum class MergeableType {
    Single = 0,
    Left = 1,
    Right = 2,
    Horizontal = 3,
    Top = 4,
    TopLeft = 5,
    TopRight = 6,
    BlockedBottom = 7,
    Bottom = 8,
    BottomLeft = 9,
    BottomRight = 10,
    BlockedTop = 11,
    Vertical = 12,
    BlockedRight = 13,
    BlockedLeft = 14,
    Center = 15,
};
TINDLEBY_ENUM(MergeableType, Single, Left, Right, Horizontal, Top, TopLeft, TopRight, BlockedBottom, Bottom, BottomLeft,
              BottomRight, BlockedTop, Vertical, BlockedRight, BlockedLeft, Center)
