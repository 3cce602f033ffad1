#pragma once

#include "engine/core/EnumTraits.h"

#include <type_traits>

// Flags of one defined cell of the stage grid. A cell that is not in the grid is off the map. None on a defined
// cell is blocked (a structure's footprint). Placeable is for the layout editor; the running game never tests it.
enum class TileState { None = 0, Walkable = 1, Reachable = 2, Placeable = 4, Default = 7 };
TINDLEBY_FLAGS(TileState, None, Walkable, Reachable, Placeable, Default)

constexpr TileState operator|(TileState a, TileState b) {
    using U = std::underlying_type_t<TileState>;
    return static_cast<TileState>(static_cast<U>(a) | static_cast<U>(b));
}

constexpr TileState operator&(TileState a, TileState b) {
    using U = std::underlying_type_t<TileState>;
    return static_cast<TileState>(static_cast<U>(a) & static_cast<U>(b));
}

// Every flag of `flags` is set in `state`.
constexpr bool HasFlags(TileState state, TileState flags) {
    return (state & flags) == flags;
}
