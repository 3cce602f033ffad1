/*
 * Parses materials from JSON text and edits their colours in memory, checking that a bad document
 * yields no material while a bad colour costs only that colour.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MaterialTest, ReadsNameShaderAndColours) {
    // Colours come in two forms: hex text, where the last pair 80 is alpha 128 of 255, and an
    // array of components from 0 to 1.
    const auto material = ParseMaterialJson(
        "Gacha", R"({"shader": "UI/Theme", "colors": {"_BackgroundColor": "#FF000080", "_SubColor": [0, 1, 0, 1]}})");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "Gacha") << "named by its path when the file does not say";
    EXPECT_EQ(material->shader, "UI/Theme");
    EXPECT_EQ(material->GetColor("_BackgroundColor"), Color::FromBytes(255, 0, 0, 0x80));
    EXPECT_EQ(material->GetColor("_SubColor"), Color(0, 1, 0, 1));
    EXPECT_FALSE(material->HasColor("_Missing"));
    EXPECT_EQ(material->GetColor("_Missing"), Color::Clear());
}

TEST(MaterialTest, SetColorChangesOrAddsAProperty) {
    Material material;
    material.SetColor("_SubColor", Color::White());
    // Setting the same name again replaces its value, so three calls leave two colours.
    material.SetColor("_SubColor", Color::Black());
    material.SetColor("_SubColor2", Color::White());
    ASSERT_EQ(material.Colors().size(), 2u);
    EXPECT_EQ(material.GetColor("_SubColor"), Color::Black());
}

TEST(MaterialTest, BadFilesAndBadColoursAreLogged) {
    LogCapture capture;
    // Valid JSON, but an array at the top level, which rejects the whole material.
    EXPECT_FALSE(ParseMaterialJson("Broken", "[1, 2]"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Material Broken: the file is not a JSON object"));
    // "#12" has too few digits and is dropped, while "_B" after it is still read.
    const auto partly = ParseMaterialJson("Partly", R"({"name": "Own", "colors": {"_A": "#12", "_B": "#FFFFFF"}})");
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->name, "Own");
    EXPECT_FALSE(partly->HasColor("_A"));
    EXPECT_TRUE(partly->HasColor("_B"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "colour _A is skipped"));
}

} // namespace
} // namespace engine
