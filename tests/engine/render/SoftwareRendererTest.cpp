/*
 * Renders small scenes to a texture in memory and compares single pixels with exact byte colours.
 * The fixture sets up a camera for which one pixel covers one world unit, so the pixels a sprite
 * should cover can be worked out from its position and size. Most tests place sprites, call the
 * fixture's Render and pass a list of probes to ExpectPixels. The renderer belongs to the fixture
 * and keeps decoded pictures between renders, which the caching and logging tests depend on.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

// Quadrants.png is 2x2 RGBA: red, green on top; blue, white at alpha 128 below.
const std::string kQuadrants = std::string(TINDLEBY_TEST_FIXTURES) + "/pictures/Quadrants.png";

// Has to match the background colour the fixture gives its camera, as the blended values below are
// worked out from it.
constexpr Rgba kBackground{51, 102, 153, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kYellow{255, 255, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
// The half-transparent white texel over the background: 255 * 128/255 + background * 127/255, rounded.
constexpr Rgba kWhiteOverBackground{153, 179, 204, 255};

// Rounds the colour to bytes so that it can be compared exactly. Row 0 is the bottom of the
// picture, so y grows upwards as in the world.
Rgba At(const Texture2D& picture, int x, int y) {
    Color c = picture.GetPixel(x, y);
    return {Texture2D::ToByte(c.r), Texture2D::ToByte(c.g), Texture2D::ToByte(c.b), Texture2D::ToByte(c.a)};
}

struct Probe {
    int x;
    int y;
    Rgba expected;
};

// Uses a non-fatal check, so one run reports every wrong pixel with its place.
void ExpectPixels(const Texture2D& picture, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes) {
        EXPECT_EQ(At(picture, p.x, p.y), p.expected) << what << " at pixel (" << p.x << ", " << p.y << ")";
    }
}

// The camera sees 20 x 10 world units centred on the origin; at 20 x 10 pixels, pixel (px, py) covers world
// [px - 10, px - 9] x [py - 5, py - 4].
class SoftwareRendererTest : public testing_support::EngineFixture {
protected:
    // Twice as wide as high, which together with the orthographic size of 5 gives the view of 20 x
    // 10 units.
    static constexpr int kWidth = 20;
    static constexpr int kHeight = 10;

    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        // Half the height of the view in world units: 5 gives 10 units over 10 pixels.
        camera->orthographicSize = 5;
        camera->backgroundColor = Color::FromBytes(51, 102, 153);
    }

    // The fixture picture stretched over a square of `side` world units around its centre.
    static SpritePtr PictureSprite(float side, const std::string& path = kQuadrants) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Quadrants";
        sprite->sizePixels = {2, 2};
        // Two pixels at 2 / side pixels per unit span exactly side units. For side 4 that is 0.5
        // pixels per unit, so a texel covers 2 x 2 world units.
        sprite->pixelsPerUnit = 2.0f / side;
        sprite->imagePath = path;
        return sprite;
    }
    // Has no image path, so it is drawn as a solid rectangle in the renderer's colour. The pixel
    // size is chosen so that the sprite is side units wide at 100 pixels per unit.
    static SpritePtr PlainSprite(float side) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Plain";
        sprite->sizePixels = {side * 100, side * 100};
        sprite->pixelsPerUnit = 100;
        return sprite;
    }
    static SpriteRenderer* AddSprite(const std::string& name, SpritePtr sprite, Vector3 position, int order = 0,
                                     Color color = Color::White()) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = std::move(sprite);
        renderer->sortingOrder = order;
        renderer->color = color;
        return renderer;
    }
    std::shared_ptr<Texture2D> Render(TextureFormat format = TextureFormat::RGBA32) {
        auto picture = renderer.Render(*camera, kWidth, kHeight, format);
        // A null picture is recorded as a failure, and an empty texture is returned so that
        // callers can dereference the result without crashing.
        EXPECT_TRUE(picture);
        return picture ? picture : std::make_shared<Texture2D>();
    }

    Camera* camera = nullptr;
    // One instance per test, so pictures decoded by a first Render are still cached in the second.
    SoftwareRenderer renderer;
};

TEST_F(SoftwareRendererTest, BackgroundThenSpritesInSortingOrder) {
    // Created first but sorted above: the order decides, not creation.
    AddSprite("picture", PictureSprite(4), {0, 0}, 1);
    // Covers columns 5 to 8 and the picture columns 8 to 11, both in rows 3 to 6. Column 8 is the
    // overlap, so the probes there show which of the two is on top.
    SpriteRenderer* plain = AddSprite("plain", PlainSprite(4), {-3, 0}, 0, Color::FromBytes(255, 255, 0));
    AddSprite("hidden", PlainSprite(4), {7, 2}, 5, Color::FromBytes(255, 0, 0))->SetEnabled(false);

    auto picture = Render();
    ASSERT_EQ(picture->Width(), kWidth);
    ASSERT_EQ(picture->Height(), kHeight);
    ExpectPixels(*picture,
                 {
                     {0, 0, kBackground},
                     {19, 9, kBackground},
                     {12, 5, kBackground}, // right of the picture
                     {7, 7, kBackground},  // above the plain sprite
                     {17, 7, kBackground}, // the disabled renderer draws nothing
                     {5, 3, kYellow},
                     {7, 6, kYellow},
                     {9, 4, kBlue},
                     {10, 4, kWhiteOverBackground},
                     {9, 5, kRed},
                     {11, 6, kGreen},
                     {8, 3, kBlue}, // overlap: the picture is on top
                     {8, 6, kRed},
                 },
                 "picture on top");

    // Only the order changes between the two renders. Column 8 turns yellow, while (9, 4) lies
    // outside the plain sprite and stays blue.
    plain->sortingOrder = 2;
    ExpectPixels(*Render(), {{8, 3, kYellow}, {8, 6, kYellow}, {9, 4, kBlue}}, "plain on top");
}

// The four probed pixels meet at the centre of the sprite and lie one in each quadrant, so a flip
// shows up as swapped colours. For the tinted half-transparent texel red is 255 * 0.8 * 128/255 =
// 102.4 plus 51 * 127/255 = 25.4, which rounds to 128.
TEST_F(SoftwareRendererTest, FlipsMirrorAndTheColourMultiplies) {
    struct Case {
        const char* name;
        bool flipX;
        bool flipY;
        Color color;
        Rgba lowerLeft;
        Rgba lowerRight;
        Rgba upperLeft;
        Rgba upperRight;
    };
    const Color white = Color::White();
    const Case cases[] = {
        {"as drawn", false, false, white, kBlue, kWhiteOverBackground, kRed, kGreen},
        {"flipX", true, false, white, kWhiteOverBackground, kBlue, kGreen, kRed},
        {"flipY", false, true, white, kRed, kGreen, kBlue, kWhiteOverBackground},
        {"both", true, true, white, kGreen, kRed, kWhiteOverBackground, kBlue},
        // The half-transparent texel: 255 * (0.8, 0.6, 0.2) * 128/255 + background * 127/255.
        {"tinted",
         false,
         false,
         {0.8f, 0.6f, 0.2f, 1},
         {0, 0, 51, 255},
         {128, 128, 102, 255},
         {204, 0, 0, 255},
         {0, 153, 0, 255}},
    };
    SpriteRenderer* sprite = AddSprite("picture", PictureSprite(4), {0, 0});
    for (const Case& c : cases) {
        sprite->flipX = c.flipX;
        sprite->flipY = c.flipY;
        sprite->color = c.color;
        ExpectPixels(*Render(),
                     {{9, 4, c.lowerLeft}, {10, 4, c.lowerRight}, {9, 5, c.upperLeft}, {10, 5, c.upperRight}}, c.name);
    }
}

// An off-centre pivot: flipping mirrors about the pivot, so the picture moves to the other side of the object.
TEST_F(SoftwareRendererTest, FlipsMirrorAboutThePivot) {
    auto sprite = std::make_shared<Sprite>(*PictureSprite(2));
    // The pivot is the lower left corner, so the picture covers columns 10 and 11. Flipped, it
    // covers 8 and 9: blue stays next to the pivot at column 9 and green moves out to column 8.
    sprite->pivot = {0, 0};
    SpriteRenderer* corner = AddSprite("corner", sprite, {0, 0});
    ExpectPixels(*Render(), {{10, 5, kBlue}, {11, 6, kGreen}, {9, 5, kBackground}}, "as drawn");
    corner->flipX = true;
    ExpectPixels(*Render(), {{9, 5, kBlue}, {8, 6, kGreen}, {10, 5, kBackground}}, "flipX");
}

// A quarter turn anticlockwise moves the lower left blue to the lower right and the upper left red
// to the lower left. Turning by 180 degrees about y shows the sprite from behind, and it must
// still be drawn, mirrored.
TEST_F(SoftwareRendererTest, TheTransformPlacesThePicture) {
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 scale;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"turned a quarter anticlockwise",
         {0, 0, 90},
         {1, 1, 1},
         {{9, 4, kRed}, {10, 4, kBlue}, {9, 5, kGreen}, {10, 5, kWhiteOverBackground}}},
        {"y = 180 mirrors x", {0, 180, 0}, {1, 1, 1}, {{9, 4, kWhiteOverBackground}, {10, 4, kBlue}}},
        {"twice as wide",
         {0, 0, 0},
         {2, 1, 1},
         {{6, 4, kBlue}, {13, 4, kWhiteOverBackground}, {5, 4, kBackground}, {14, 4, kBackground}}},
    };
    SpriteRenderer* sprite = AddSprite("picture", PictureSprite(4), {0, 0});
    for (const Case& c : cases) {
        // Both rotation and scale are set in each round, so nothing carries over from the case
        // before.
        sprite->GetTransform()->SetLocalEulerAngles(c.euler);
        sprite->GetTransform()->SetLocalScale(c.scale);
        ExpectPixels(*Render(), c.probes, c.name);
    }
}

TEST_F(SoftwareRendererTest, APlainSpriteIsASolidRectangleOfItsColour) {
    // Alpha 0.4 comes from the renderer's colour alone. In red, 255 * 0.4 = 102 plus 51 * 0.6 =
    // 30.6 gives 132.6, rounded to 133; the result itself is opaque.
    AddSprite("glass", PlainSprite(2), {0, 0}, 0, {1, 1, 0, 0.4f});
    // 255 * (1, 1, 0) * 0.4 + background * 0.6, rounded.
    ExpectPixels(*Render(), {{9, 4, {133, 163, 92, 255}}, {10, 5, {133, 163, 92, 255}}, {11, 5, kBackground}},
                 "40% yellow");
}

TEST_F(SoftwareRendererTest, RowsRunBottomUp) {
    // Two units wide around (-9, -4), so it fills the pixels 0 and 1 in both directions, right in
    // the corner of the view.
    AddSprite("bottom left", PlainSprite(2), {-9, -4}, 0, Color::FromBytes(255, 0, 0));
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        auto picture = Render(format);
        ASSERT_EQ(picture->Format(), format);
        const size_t bytes = format == TextureFormat::RGB24 ? 3 : 4;
        const std::vector<uint8_t>& raw = picture->RawData();
        // Rows follow each other without padding: 20 * 10 pixels take 600 bytes in RGB24 and 800
        // in RGBA32.
        ASSERT_EQ(raw.size(), kWidth * kHeight * bytes);
        EXPECT_EQ(At(*picture, 0, 0), kRed);
        EXPECT_EQ(At(*picture, 0, kHeight - 1), kBackground);
        // Compares three bytes only, so the same check serves both formats; the alpha byte of
        // RGBA32 comes after them.
        EXPECT_EQ((std::vector<uint8_t>(raw.begin(), raw.begin() + 3)), (std::vector<uint8_t>{255, 0, 0}))
            << "the first bytes are the bottom row";
        // The last row starts after nine full ones, at byte 540 for RGB24 and 720 for RGBA32.
        const size_t topRow = (kHeight - 1) * kWidth * bytes;
        EXPECT_EQ((std::vector<uint8_t>(raw.begin() + static_cast<long>(topRow),
                                        raw.begin() + static_cast<long>(topRow) + 3)),
                  (std::vector<uint8_t>{51, 102, 153}));
    }
}

// At the screen's own size the picture agrees with Camera::WorldToScreenPoint; at any size the target's aspect,
// not the screen's, decides how wide the view is.
TEST_F(SoftwareRendererTest, FollowsTheCameraAndTheTargetsAspect) {
    camera->GetTransform()->SetPosition({3, 1, -10});
    // The view is now 4 units high, so 20 rows give 5 pixels per unit and 40 columns show 8 units.
    // With the camera at (3, 1) its lower left corner is at (-1, -1).
    camera->orthographicSize = 2;
    auto sprite = AddSprite("dot", PlainSprite(0.4f), {4, 0.2f}, 0, Color::FromBytes(255, 255, 0));

    // Rendered before the resolution changes, so equal bytes in the two pictures show that the
    // screen's size has no influence.
    auto portraitScreen = renderer.Render(*camera, 40, 20);
    Screen::SetResolution(40, 20);
    auto matchingScreen = renderer.Render(*camera, 40, 20);
    ASSERT_TRUE(portraitScreen && matchingScreen);
    EXPECT_EQ(portraitScreen->RawData(), matchingScreen->RawData());

    // Has to come after SetResolution, because screen points depend on the screen's size. The dot
    // at (4, 0.2) is 5 and 1.2 units from the corner, which is 25 and 6 pixels. It is 0.4 units or
    // 2 pixels wide, so it covers columns 24 and 25 and rows 5 and 6.
    Vector3 screen = camera->WorldToScreenPoint(sprite->GetTransform()->Position());
    ASSERT_NEAR(screen.x, 25, 1e-3);
    ASSERT_NEAR(screen.y, 6, 1e-3);
    ExpectPixels(*matchingScreen,
                 {{24, 5, kYellow},
                  {25, 6, kYellow},
                  {23, 5, kBackground},
                  {26, 6, kBackground},
                  {24, 7, kBackground},
                  {25, 4, kBackground}},
                 "the dot around screen point (25, 6)");
}

// With cells of 2 x 2 units, cell (0, 0) covers columns 10 and 11 and rows 5 and 6, and cell (-3,
// -1) covers columns 4 and 5 and rows 3 and 4.
TEST_F(SoftwareRendererTest, TilesDrawInTheirCellsThroughTheCellMatrix) {
    GameObject* gridObject = GameObject::Create("Grid");
    gridObject->AddComponent<Grid>()->cellSize = {2, 2, 0};
    GameObject* ground = GameObject::Create("Ground", gridObject->GetTransform());
    auto* map = ground->AddComponent<Tilemap>();
    ground->AddComponent<TilemapRenderer>();
    auto pictured = std::make_shared<TileAsset>(TileAsset{"quadrants", "", PictureSprite(2)});
    auto plain = std::make_shared<TileAsset>(TileAsset{"plain", "", PlainSprite(2)});
    // A tile without a sprite still occupies its cell, but the background shows through.
    auto marker = std::make_shared<TileAsset>(TileAsset{"marker", "", nullptr});
    map->SetTile({0, 0}, pictured);
    map->SetTile({-3, -1}, plain);
    map->SetTile({-1, 0}, marker);
    map->SetTile({2, 0}, pictured);
    // Mirrors the tile within its own cell: it stays in columns 14 and 15, with blue now on the
    // right.
    map->SetTransformMatrix({2, 0}, Matrix4x4::Scale({-1, 1, 1}));

    ExpectPixels(*Render(),
                 {
                     {10, 5, kBlue},
                     {11, 5, kWhiteOverBackground},
                     {10, 6, kRed},
                     {11, 6, kGreen},
                     {4, 3, kWhite}, // tiles are not tinted
                     {5, 4, kWhite},
                     {8, 5, kBackground}, // the marker tile draws nothing
                     {14, 5, kWhiteOverBackground},
                     {15, 5, kBlue},
                 },
                 "tilemap");
}

TEST_F(SoftwareRendererTest, PicturesAreDecodedOncePerPath) {
    testing_support::TempDir dir;
    const std::string path = dir.String() + "/Swap.png";
    // Works on a copy, because the test overwrites the picture and the fixture file has to stay as
    // it is.
    std::filesystem::copy_file(kQuadrants, path);
    AddSprite("first", PictureSprite(4, path), {0, 0});
    AddSprite("second", PictureSprite(2, path), {5, 0});
    ExpectPixels(*Render(), {{9, 4, kBlue}, {14, 4, kBlue}}, "first render");
    // Two sprites with separate Sprite objects share one entry, as the path is the key.
    EXPECT_EQ(renderer.CachedPictureCount(), 1u);

    Texture2D green(2, 2, TextureFormat::RGB24);
    green.Fill(Color::FromBytes(0, 255, 0));
    std::vector<uint8_t> png = green.EncodeToPNG();
    // The stream is a temporary that closes at the end of the statement, so the new picture is
    // fully written before the next render.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    ExpectPixels(*Render(), {{9, 4, kBlue}}, "the cached picture");
    renderer.ClearCache();
    ExpectPixels(*Render(), {{9, 4, kGreen}, {14, 4, kGreen}}, "after clearing the cache");
}

TEST_F(SoftwareRendererTest, AnUnreadablePictureDrawsSolidAndIsLoggedOnce) {
    // Capturing starts before the first render, which is when the picture is read and the warnings
    // are logged.
    LogCapture capture;
    AddSprite("broken", PictureSprite(2, std::string(TINDLEBY_TEST_FIXTURES) + "/assets/Sprites/Broken.png"), {0, 0}, 0,
              Color::FromBytes(255, 255, 0));
    ExpectPixels(*Render(), {{9, 4, kYellow}, {10, 5, kYellow}}, "first render");
    // The second render draws the same fallback but must add no warnings, so the count stays at
    // two.
    ExpectPixels(*Render(), {{9, 4, kYellow}}, "second render");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "sprite 'Quadrants' drawn as a solid rectangle"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u) << "the file's fault and the fallback, once";
}

TEST_F(SoftwareRendererTest, BadSizesGiveNullAndAZeroSizedCameraSeesOnlyBackground) {
    struct Case {
        int width;
        int height;
    };
    for (Case c : {Case{0, 10}, Case{10, 0}, Case{-4, 4}, Case{Texture2D::kMaxSide + 1, 1}}) {
        // Created anew for each size, so a warning from an earlier size cannot satisfy the check
        // for a later one.
        LogCapture capture;
        EXPECT_EQ(renderer.Render(*camera, c.width, c.height), nullptr) << c.width << "x" << c.height;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "is not a picture size")) << c.width << "x" << c.height;
    }

    // At 40 units it would fill the whole view in red, so finding background at the centre proves
    // that the zero-sized camera draws no sprite.
    AddSprite("plain", PlainSprite(40), {0, 0}, 0, Color::FromBytes(255, 0, 0));
    camera->orthographicSize = 0;
    ExpectPixels(*Render(), {{0, 0, kBackground}, {10, 5, kBackground}}, "zero size");
}

} // namespace
} // namespace engine
