/*
 * Checks that ParseTileAssetJson reads a tile's name and sprite path, keeps a tile whose sprite is
 * missing or mistyped but warns about it, and rejects text that is no JSON object with an error
 * naming the asset.
 */
#include "engine/render/TileAsset.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TileAssetTest, ReadsNameAndSprite) {
    LogCapture log;
    auto tile = ParseTileAssetJson("Tiles/grass", R"({"name": "grass", "sprite": "Sprites/Tiles/grass_01"})");
    ASSERT_TRUE(tile.has_value());
    EXPECT_EQ(tile->name, "grass");
    EXPECT_EQ(tile->spriteName, "Sprites/Tiles/grass_01");
    // Parsing records only the sprite's path; the pointer stays null because no sprite is loaded
    // at this step.
    EXPECT_EQ(tile->sprite, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TileAssetTest, ATileWithoutASpriteLoadsButIsReported) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "names no sprite"},
        {R"({"sprite": 12})", "'sprite' is not a string"},
    };
    for (const auto& [text, logged] : cases) {
        LogCapture log;
        auto tile = ParseTileAssetJson("Tiles/marker", text);
        ASSERT_TRUE(tile.has_value()) << text;
        EXPECT_EQ(tile->name, "Tiles/marker") << "the path names an unnamed tile";
        // The number 12 is not turned into text: a mistyped sprite leaves the path empty, just
        // like an absent one.
        EXPECT_TRUE(tile->spriteName.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, logged)) << text;
    }
}

TEST(TileAssetTest, TextThatIsNotAnObjectGivesNothing) {
    // "[]" and "7" are valid JSON, yet they must fail like the malformed texts because the top
    // level is no object.
    for (const char* text : {"", "not json", "[]", "7"}) {
        LogCapture log;
        EXPECT_FALSE(ParseTileAssetJson("Tiles/broken", text).has_value()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Tiles/broken")) << text;
    }
}

} // namespace
} // namespace engine
