/*
 * Loads sprites and a tile by path from the assets fixture folder and checks which source supplies
 * each value: the picture, the sidecar data or both. SetUp points the content root at that folder,
 * so paths such as Sprites/Red are relative to it.
 */
#include "engine/assets/EngineAssets.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileAsset.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class EngineAssetsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Resources::SetContentRoot(std::string(TINDLEBY_TEST_FIXTURES) + "/assets");
    }
};

TEST_F(EngineAssetsTest, SpritesFromPictureSidecarOrBoth) {
    auto red = Resources::Load<Sprite>("Sprites/Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->name, "Red");
    EXPECT_EQ(red->sizePixels, Vector2(64, 32)) << "the picture gives the size";
    EXPECT_FALSE(red->imagePath.empty());

    auto framed = Resources::Load<Sprite>("Sprites/Framed");
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->sizePixels, Vector2(48, 48)) << "the sidecar wins over the picture";
    EXPECT_EQ(framed->pixelsPerUnit, 24);
    EXPECT_EQ(framed->pivot, Vector2(0.5f, 0));
    EXPECT_FALSE(framed->imagePath.empty());

    auto dataOnly = Resources::Load<Sprite>("Sprites/DataOnly");
    ASSERT_TRUE(dataOnly);
    EXPECT_EQ(dataOnly->name, "DataOnly");
    EXPECT_TRUE(dataOnly->imagePath.empty()) << "headless sprites need no picture";
    // 0.7 has no exact binary form, so this comparison allows a small rounding difference.
    EXPECT_FLOAT_EQ(dataOnly->WorldSize().x, 0.7f);
}

TEST_F(EngineAssetsTest, BrokenPictureStillLoadsANamedSpriteAndTilesFindTheirSprite) {
    // The capture must be in place before the load, because the warning is logged while the
    // picture is read.
    LogCapture capture;
    auto broken = Resources::Load<Sprite>("Sprites/Broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->imagePath.empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not a readable PNG"));

    auto tile = Resources::Load<TileAsset>("Tiles/Floor");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(tile->sprite);
    EXPECT_EQ(tile->sprite->name, "Red");
    // A missing sprite gives an empty pointer, unlike the broken picture above, which still gives
    // a sprite.
    EXPECT_FALSE(Resources::Load<Sprite>("Sprites/Missing"));
}

} // namespace
} // namespace engine
