#include "engine/render/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaceholderLook.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine {
namespace {

using Rgb = std::array<int, 3>;

Rgb At(const Texture2D& picture, int x, int y) {
    Color c = picture.GetPixel(x, y);
    return {Texture2D::ToByte(c.r), Texture2D::ToByte(c.g), Texture2D::ToByte(c.b)};
}

Rgb Bytes(Color c) {
    return {Texture2D::ToByte(c.r), Texture2D::ToByte(c.g), Texture2D::ToByte(c.b)};
}

constexpr Rgb kBackground{51, 102, 153};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// The whole screen as the player sees it, at a tenth of the phone's size so the canvas scaler's factor is 0.1:
// canvas units divided by 10 are screen pixels. The camera shows 10.8 x 19.2 world units, one pixel per 0.1.
class DrawListTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Screen::SetResolution(108, 192);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag(std::string(Camera::kMainCameraTag));
        eye->GetTransform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
        camera->backgroundColor = Color::FromBytes(51, 102, 153);
        canvas = MakeCanvas();
    }

    std::shared_ptr<Texture2D> Screenshot() {
        Canvas::ForceUpdateCanvases();
        auto picture = painter.RenderScreen(Screen::Width(), Screen::Height(), TextureFormat::RGB24);
        EXPECT_TRUE(picture);
        return picture ? picture : std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
    }

    Image* Panel(const std::string& name, Transform* parent, Rect area, Color color) {
        Image* image = MakeImage(name, parent, area);
        image->color = color;
        return image;
    }

    static SpritePtr Pictureless(const std::string& name) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->sizePixels = {300, 300};
        sprite->pixelsPerUnit = 100;
        return sprite;
    }

    Camera* camera = nullptr;
    RectTransform* canvas = nullptr;
    SoftwareRenderer painter;
};

// The world first, the canvases over it in their sorting order, children over parents, and a mask's children
// only inside its rect.
TEST_F(DrawListTest, TheCanvasDrawsOverTheWorldAndMasksClipTheirChildren) {
    auto* world = GameObject::Create("Crate")->AddComponent<SpriteRenderer>();
    world->sprite = Pictureless("Crate");
    world->color = Color::FromBytes(255, 0, 0);

    Panel("Panel", canvas, {0, 0, 300, 300}, Color::FromBytes(0, 255, 0));
    Image* window = Panel("Window", canvas, {500, 500, 200, 200}, Color::FromBytes(0, 0, 255));
    window->GetGameObject()->AddComponent<Mask>();
    Panel("Overflow", window->GetTransform(), {100, 100, 400, 400}, Color::FromBytes(255, 0, 0));

    RectTransform* top = MakeCanvas("Top", 5);
    Panel("Badge", top, {0, 0, 100, 100}, Color::FromBytes(255, 0, 0));

    auto picture = Screenshot();
    EXPECT_EQ(At(*picture, 100, 180), kBackground);
    // The crate's placeholder at the screen's centre: its own colour times its red tint.
    const Color crate = PlaceholderLook::ColorOf("Crate");
    EXPECT_EQ(At(*picture, 40, 82), Bytes({crate.r, 0, 0})) << "the world under the canvas";
    EXPECT_EQ(At(*picture, 20, 20), kGreen) << "the panel over the world";
    EXPECT_EQ(At(*picture, 5, 5), kRed) << "the later canvas with the higher order on top";
    EXPECT_EQ(At(*picture, 55, 55), kBlue) << "the mask's own graphic";
    EXPECT_EQ(At(*picture, 65, 65), kRed) << "the child inside the mask";
    EXPECT_EQ(At(*picture, 75, 75), kBackground) << "the child outside the mask is clipped";

    window->GetGameObject()->GetComponent<Mask>()->showMaskGraphic = false;
    picture = Screenshot();
    EXPECT_EQ(At(*picture, 55, 55), kBackground) << "the hidden mask graphic still clips";
    EXPECT_EQ(At(*picture, 65, 65), kRed);
    EXPECT_EQ(At(*picture, 75, 75), kBackground);
}

TEST_F(DrawListTest, FilledImagesShowTheirFillAmount) {
    auto fill = std::make_shared<Sprite>();
    fill->name = "Fill";
    fill->sizePixels = {2, 2};
    fill->imagePath = std::string(TINDLEBY_TEST_FIXTURES) + "/pictures/White.png";
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
        std::vector<std::pair<Vector2Int, bool>> filled; // pixel, whether it shows the image
    };
    // The image covers pixels 10..50 both ways.
    for (const Case& c : {
             Case{"horizontal from the left",
                  Image::FillMethod::Horizontal,
                  0,
                  0.5f,
                  {{{15, 30}, true}, {{45, 30}, false}}},
             Case{"horizontal from the right",
                  Image::FillMethod::Horizontal,
                  1,
                  0.25f,
                  {{{15, 30}, false}, {{45, 30}, true}}},
             Case{"vertical from the bottom",
                  Image::FillMethod::Vertical,
                  0,
                  0.5f,
                  {{{30, 15}, true}, {{30, 45}, false}}},
             // Clockwise from the bottom: a quarter is the bottom-left quadrant.
             Case{"radial quarter",
                  Image::FillMethod::Radial360,
                  0,
                  0.25f,
                  {{{15, 15}, true}, {{45, 15}, false}, {{15, 45}, false}, {{45, 45}, false}}},
             Case{"radial three quarters",
                  Image::FillMethod::Radial360,
                  0,
                  0.75f,
                  {{{15, 15}, true}, {{15, 45}, true}, {{45, 45}, true}, {{45, 15}, false}}},
             Case{"radial nothing", Image::FillMethod::Radial360, 0, 0.0f, {{{15, 15}, false}, {{45, 45}, false}}},
         }) {
        SCOPED_TRACE(c.name);
        Image* image = Panel(c.name, canvas, {100, 100, 400, 400}, Color::FromBytes(255, 0, 0));
        image->SetSprite(fill);
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        auto picture = Screenshot();
        for (const auto& [pixel, shows] : c.filled) {
            EXPECT_EQ(At(*picture, pixel.x, pixel.y), shows ? kRed : kBackground) << pixel.x << ", " << pixel.y;
        }
        GameObject::DestroyImmediate(image->GetGameObject());
    }
}

// Text is drawn with a real font inside its rect, in its colour and in its colour tags' colours.
TEST_F(DrawListTest, TextIsDrawnInItsColoursInsideItsRect) {
    ASSERT_TRUE(TextRasterizer::HasFont()) << "fonts-dejavu-core is installed by scripts/setup";
    Screen::SetResolution(540, 960); // text needs some pixels to be read
    auto* text = MakeRect("Label", canvas, {100, 800, 880, 200})->GetGameObject()->AddComponent<Text>();
    text->SetText("Coins <color=#00FF00>100</color>");
    text->SetFontSize(120);
    text->color = Color::FromBytes(255, 0, 0);
    text->alignment = TextAnchor::MiddleCenter;
    auto picture = Screenshot();
    int red = 0;
    int green = 0;
    int outside = 0;
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            Rgb c = At(*picture, x, y);
            const bool inRect = x >= 50 && x < 490 && y >= 400 && y < 500;
            red += c == kRed;
            green += c == kGreen;
            outside += !inRect && c != kBackground;
        }
    }
    EXPECT_GT(red, 100) << "the text's own colour";
    EXPECT_GT(green, 50) << "the tagged run";
    EXPECT_EQ(outside, 0) << "centred text that fits stays in its rect";
}

// A sprite without a picture is its placeholder colour with its initials over it, so the stage's parts can be
// told apart before their art exists; a camera capture keeps the plain rectangle.
TEST_F(DrawListTest, PicturelessSpritesShowTheirInitials) {
    Screen::SetResolution(540, 960);
    auto* desk = GameObject::Create("Desk")->AddComponent<SpriteRenderer>();
    desk->sprite = Pictureless("CashDesk");
    auto picture = Screenshot();
    // The desk covers 3 world units around the centre: 270 +- 50 and 480 +- 50 pixels.
    const Rgb own = Bytes(PlaceholderLook::ColorOf("CashDesk"));
    const Rgb label = Bytes(PlaceholderLook::LabelColorOn(PlaceholderLook::ColorOf("CashDesk")));
    EXPECT_EQ(At(*picture, 225, 435), own) << "a corner";
    int letters = 0;
    for (int y = 440; y < 520; ++y) {
        for (int x = 230; x < 310; ++x) {
            letters += At(*picture, x, y) == label;
        }
    }
    EXPECT_GT(letters, 100) << "the initials";

    auto capture = painter.Render(*camera, 540, 960, TextureFormat::RGB24);
    ASSERT_TRUE(capture);
    EXPECT_EQ(At(*capture, 270, 480), (Rgb{255, 255, 255})) << "a capture draws the plain rectangle";
}

// A screenshot of another aspect keeps the screen's: black bars, and the picture where the fit puts it.
TEST_F(DrawListTest, AnotherAspectGetsBars) {
    Panel("Corner", canvas, {0, 0, 540, 960}, Color::FromBytes(255, 0, 0));
    Canvas::ForceUpdateCanvases();
    auto picture = painter.RenderScreen(192, 192, TextureFormat::RGB24);
    ASSERT_TRUE(picture);
    EXPECT_EQ(At(*picture, 10, 96), (Rgb{0, 0, 0})) << "the left bar";
    EXPECT_EQ(At(*picture, 185, 96), (Rgb{0, 0, 0})) << "the right bar";
    EXPECT_EQ(At(*picture, 50, 20), kRed) << "the panel at the screen's bottom-left quarter";
    EXPECT_EQ(At(*picture, 100, 150), kBackground);
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Framed.png is 3 x 3: a red frame one texel wide around a green centre. At one pixel per unit its one-texel
// border is 100 canvas units, 10 screen pixels here.
TEST_F(DrawListTest, SlicedImagesKeepTheirBordersAndPreservedAspectsFit) {
    auto framed = std::make_shared<Sprite>();
    framed->name = "Framed";
    framed->sizePixels = {3, 3};
    framed->pixelsPerUnit = 1;
    framed->border = {1, 1, 1, 1};
    framed->imagePath = std::string(TINDLEBY_TEST_FIXTURES) + "/pictures/Framed.png";
    // The image covers pixels 10..70 across and 10..50 up.
    Image* image = Panel("Framed", canvas, {100, 100, 600, 400}, Color::White());
    image->SetSprite(framed);
    struct Case {
        const char* name;
        Image::Type type;
        bool preserveAspect;
        std::vector<std::pair<int, Rgb>> row; // pixels along y = 30
    };
    for (const Case& c : {
             Case{"stretched", Image::Type::Simple, false, {{15, kRed}, {25, kRed}, {40, kGreen}, {55, kRed}}},
             Case{"sliced",
                  Image::Type::Sliced,
                  false,
                  {{15, kRed}, {25, kGreen}, {40, kGreen}, {55, kGreen}, {65, kRed}}},
             // The square picture fits the 60 x 40 rect as 40 x 40 in its middle.
             Case{"preserved aspect",
                  Image::Type::Simple,
                  true,
                  {{15, kBackground}, {25, kRed}, {40, kGreen}, {65, kBackground}}},
         }) {
        SCOPED_TRACE(c.name);
        image->type = c.type;
        image->preserveAspect = c.preserveAspect;
        auto picture = Screenshot();
        for (const auto& [x, expected] : c.row) {
            EXPECT_EQ(At(*picture, x, 30), expected) << "pixel " << x;
        }
    }
}

} // namespace
} // namespace engine
