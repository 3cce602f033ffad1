#pragma once

#include "engine/assets/FieldListFwd.h"

namespace engine {

// Padding inside a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr int Horizontal() const { return left + right; }
    constexpr int Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;

    static const FieldList<RectOffset>& Fields();
};

} // namespace engine
