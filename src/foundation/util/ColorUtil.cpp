/*
 * Turns the grade colour codes into engine colours and hands them out by equipment grade. Each
 * table is parsed on its first request and kept in a function-local static, so later calls only
 * read it. The per-grade getters go through one range-checked lookup, and the alpha helpers work
 * on any colour.
 */
#include "foundation/util/ColorUtil.h"

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/Const.h"
#include "foundation/util/StringUtil.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Utils {
namespace {

using Grade = Const::ColorHex::Grade;

// The result keeps the order of the codes, so the caller's list decides which grade gets which
// colour.
ColorUtil::GradeColors Build(const std::array<const char*, ColorUtil::GradeCount>& codes) {
    ColorUtil::GradeColors colors;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        colors[i] = StringUtil::ToColor(codes[i]);
    }
    return colors;
}

engine::Color Pick(const ColorUtil::GradeColors& colors, Dataset::EquipmentGrade grade) {
    // A negative grade becomes a huge unsigned index, so the single upper-bound test rejects both
    // ends of the range.
    const auto index = static_cast<std::size_t>(grade);
    if (index >= colors.size()) {
        throw std::out_of_range("no colour for equipment grade " + std::to_string(static_cast<int>(grade)));
    }
    return colors[index];
}

} // namespace

engine::Color ColorUtil::GradeBackgroundLockedColor() {
    static const engine::Color color = StringUtil::ToColor(Grade::Background::Locked);
    return color;
}

engine::Color ColorUtil::GradeCircleLockedColor() {
    static const engine::Color color = StringUtil::ToColor(Grade::Circle::Locked);
    return color;
}

const ColorUtil::GradeColors& ColorUtil::GradeBackgroundColors() {
    // Pick uses the grade's numeric value as the index, so this list has to follow the order of
    // EquipmentGrade. The circle and text tables depend on the same order.
    static const GradeColors colors =
        Build({Grade::Background::Common, Grade::Background::Uncommon, Grade::Background::Rare, Grade::Background::Epic,
               Grade::Background::Unique, Grade::Background::Legend});
    return colors;
}

const ColorUtil::GradeColors& ColorUtil::GradeCircleColors() {
    static const GradeColors colors = Build({Grade::Circle::Common, Grade::Circle::Uncommon, Grade::Circle::Rare,
                                             Grade::Circle::Epic, Grade::Circle::Unique, Grade::Circle::Legend});
    return colors;
}

const ColorUtil::GradeColors& ColorUtil::GradeTextColors() {
    static const GradeColors colors = Build({Grade::Text::Common, Grade::Text::Uncommon, Grade::Text::Rare,
                                             Grade::Text::Epic, Grade::Text::Unique, Grade::Text::Legend});
    return colors;
}

engine::Color ColorUtil::GetGradeCircleColor(Dataset::EquipmentGrade grade) {
    return Pick(GradeCircleColors(), grade);
}

engine::Color ColorUtil::GetGradeBackgroundColor(Dataset::EquipmentGrade grade) {
    return Pick(GradeBackgroundColors(), grade);
}

engine::Color ColorUtil::GetGradeTextColor(Dataset::EquipmentGrade grade) {
    return Pick(GradeTextColors(), grade);
}

engine::Color ColorUtil::ChangeAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

void ColorUtil::SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic == nullptr) {
        engine::Log::Error("ColorUtil.SetAlpha: no graphic");
        return;
    }
    // The whole colour is read, changed and written back, so red, green and blue keep their
    // values.
    graphic->color = ChangeAlpha(graphic->color, alpha);
}

} // namespace Utils
