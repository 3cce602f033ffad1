#pragma once

#include "engine/core/Math.h"
#include "foundation/data/EquipmentGrade.h"

#include <array>

namespace engine {
class Graphic;
}

namespace Utils {

// The equipment grade colours, built once from Const::ColorHex::Grade, and small colour helpers.
class ColorUtil {
public:
    static constexpr std::size_t GradeCount = 6;
    using GradeColors = std::array<engine::Color, GradeCount>;

    ColorUtil() = delete;

    static engine::Color GradeBackgroundLockedColor();
    static engine::Color GradeCircleLockedColor();
    // Indexed by EquipmentGrade.
    static const GradeColors& GradeBackgroundColors();
    static const GradeColors& GradeCircleColors();
    static const GradeColors& GradeTextColors();

    // A grade outside Common..Legend has no colour: std::out_of_range (only a bad cast makes one).
    static engine::Color GetGradeCircleColor(Dataset::EquipmentGrade grade);
    static engine::Color GetGradeBackgroundColor(Dataset::EquipmentGrade grade);
    static engine::Color GetGradeTextColor(Dataset::EquipmentGrade grade);

    static engine::Color ChangeAlpha(engine::Color color, float alpha);
    // Replaces the alpha of a UI graphic's colour; a null graphic is logged.
    static void SetAlpha(engine::Graphic* graphic, float alpha);
};

} // namespace Utils
