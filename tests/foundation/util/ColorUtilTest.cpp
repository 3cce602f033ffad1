/*
 * Checks how equipment grades map to their circle, background and text colours, and how a colour's
 * alpha is replaced. Expected grade colours come from the shared hex constants through the same
 * text parser, so a few literal byte values are added as an independent anchor.
 */
#include "foundation/util/ColorUtil.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/Const.h"
#include "foundation/util/StringUtil.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace Utils {
namespace {

using Dataset::EquipmentGrade;
using Grade = Const::ColorHex::Grade;

using ColorUtilTest = testing_support::EngineFixture;

TEST_F(ColorUtilTest, EveryGradeHasItsThreeColours) {
    struct Case {
        EquipmentGrade grade;
        const char* circle;
        const char* background;
        const char* text;
    };
    // Each row ties one grade to its own three constants, so an entry swapped between grades or
    // between colour kinds shows up under the grade's name.
    const std::vector<Case> cases{
        {EquipmentGrade::Common, Grade::Circle::Common, Grade::Background::Common, Grade::Text::Common},
        {EquipmentGrade::Uncommon, Grade::Circle::Uncommon, Grade::Background::Uncommon, Grade::Text::Uncommon},
        {EquipmentGrade::Rare, Grade::Circle::Rare, Grade::Background::Rare, Grade::Text::Rare},
        {EquipmentGrade::Epic, Grade::Circle::Epic, Grade::Background::Epic, Grade::Text::Epic},
        {EquipmentGrade::Unique, Grade::Circle::Unique, Grade::Background::Unique, Grade::Text::Unique},
        {EquipmentGrade::Legend, Grade::Circle::Legend, Grade::Background::Legend, Grade::Text::Legend},
    };
    for (const Case& c : cases) {
        const auto name = engine::EnumToName(c.grade);
        EXPECT_EQ(ColorUtil::GetGradeCircleColor(c.grade), StringUtil::ToColor(c.circle)) << name;
        EXPECT_EQ(ColorUtil::GetGradeBackgroundColor(c.grade), StringUtil::ToColor(c.background)) << name;
        EXPECT_EQ(ColorUtil::GetGradeTextColor(c.grade), StringUtil::ToColor(c.text)) << name;
    }
    // Written as bytes because the loop above has the constants on both sides of its comparison
    // and would not notice a wrong hex text.
    EXPECT_EQ(ColorUtil::GetGradeCircleColor(EquipmentGrade::Rare), engine::Color::FromBytes(0x3D, 0xC2, 0xDC));
    EXPECT_EQ(ColorUtil::GradeBackgroundLockedColor(), engine::Color::FromBytes(0xE1, 0xED, 0xEF));
    EXPECT_EQ(ColorUtil::GradeCircleLockedColor(), engine::Color::FromBytes(0xA8, 0xC3, 0xCB));
}

TEST_F(ColorUtilTest, AGradeOutsideTheSixHasNoColour) {
    // The cast makes a value with no enumerator among the six in the table above. The lookup must
    // throw, not fall back to some other grade's colour.
    EXPECT_THROW(ColorUtil::GetGradeTextColor(static_cast<EquipmentGrade>(6)), std::out_of_range);
}

TEST_F(ColorUtilTest, AlphaHelpers) {
    // Red, green and blue pass through unchanged, and only the alpha is replaced.
    EXPECT_EQ(ColorUtil::ChangeAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    auto* image = engine::GameObject::CreateWith<engine::RectTransform>("Icon")->AddComponent<engine::Image>();
    image->color = {1, 0, 0, 1};
    // This helper writes into the image itself, so the result is read back from its colour field.
    ColorUtil::SetAlpha(image, 0.25f);
    EXPECT_EQ(image->color, engine::Color(1, 0, 0, 0.25f));
    ColorUtil::SetAlpha(nullptr, 1); // logged, nothing else
}

} // namespace
} // namespace Utils
