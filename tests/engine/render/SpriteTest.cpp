/*
 * Checks how sprite descriptions become Sprite values, first from JSON text alone and then through
 * Resources with real files on disk. The parser tests separate three outcomes: an absent field
 * keeps its default silently, a bad field keeps its default with a warning, and text that is no
 * JSON object gives no sprite and an error. The loading test writes pictures and sidecar files
 * into a content folder and checks which of the two decides the size.
 */
#include "engine/render/Sprite.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
namespace {

TEST(SpriteTest, ReadsEveryFieldOfTheSpriteFile) {
    auto sprite = ParseSpriteJson("Sprites/coin", R"({
        "name": "coin", "width": 64, "height": 32, "pixelsPerUnit": 32,
        "pivot": {"x": 0.5, "y": 0}, "border": {"left": 4, "bottom": 2, "right": 6, "top": 8}
    })");
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->name, "coin");
    EXPECT_EQ(sprite->sizePixels, (Vector2{64, 32}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 32);
    EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0}));
    // The border arrives as left, bottom, right, top. The four numbers differ, so a swapped side
    // would show.
    EXPECT_EQ(sprite->border, (Rect{4, 2, 6, 8}));
    // World size is pixels divided by pixels per unit: 64 / 32 = 2 and 32 / 32 = 1.
    EXPECT_EQ(sprite->WorldSize(), (Vector2{2, 1}));
}

TEST(SpriteTest, MissingFieldsKeepDefaultsAndTheFallbackName) {
    LogCapture log;
    auto sprite = ParseSpriteJson("Sprites/plain", R"({"width": 50})");
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->name, "Sprites/plain");
    // Only the width was given, so the height stays at the default 100: the two sides are filled
    // in independently.
    EXPECT_EQ(sprite->sizePixels, (Vector2{50, 100}));
    EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// One faulty input: the test name suffix, the JSON text and a fragment that the logged warning
// must contain.
struct BadField {
    const char* name;
    const char* text;
    const char* logged;

    friend void PrintTo(const BadField& c, std::ostream* os) { *os << c.name; }
};

class SpriteBadFieldTest : public testing::TestWithParam<BadField> {};

// Each bad field is reported and the rest of the sprite still loads with that field at its default.
TEST_P(SpriteBadFieldTest, IsLoggedAndKeepsTheDefault) {
    const BadField& c = GetParam();
    LogCapture log;
    auto sprite = ParseSpriteJson("s", c.text);
    ASSERT_TRUE(sprite.has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.text;
    // A default-built Sprite supplies the expected values, so the test still holds if the defaults
    // change. Size is not compared because BorderTooWide carries a valid width of 10.
    Sprite defaults;
    EXPECT_EQ(sprite->pixelsPerUnit, defaults.pixelsPerUnit);
    EXPECT_EQ(sprite->border, defaults.border);
    EXPECT_EQ(sprite->pivot, defaults.pivot);
}

// BorderTooWide fails as a sum: 6 + 6 = 12 exceeds the width of 10, though either side alone would
// fit. The lambda turns the case name into the test name, which GoogleTest requires to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteBadFieldTest,
                         testing::Values(BadField{"TextPpu", R"({"pixelsPerUnit": "100"})", "'pixelsPerUnit'"},
                                         BadField{"ZeroPpu", R"({"pixelsPerUnit": 0})", "must be positive"},
                                         BadField{"NegativeSize", R"({"width": -5})", "negative size"},
                                         BadField{"PivotNotObject", R"({"pivot": [0, 0]})", "'pivot'"},
                                         BadField{"PivotText", R"({"pivot": {"x": "left"}})", "'x'"},
                                         BadField{"BorderTooWide",
                                                  R"({"width": 10, "border": {"left": 6, "right": 6}})",
                                                  "border does not fit"},
                                         BadField{"NameNotText", R"({"name": 3})", "'name'"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SpriteTest, TextThatIsNotAnObjectGivesNothing) {
    // The first two texts are malformed JSON; the others parse but hold an array, a string or null
    // at the top level. Both kinds must end the same way.
    for (const char* text : {"", "{", "[1, 2]", "\"coin\"", "null"}) {
        LogCapture log;
        EXPECT_FALSE(ParseSpriteJson("broken", text).has_value()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "broken")) << text;
    }
}

// The loader reads only the picture's header: signature, then the IHDR chunk with width and height.
void WritePngHeader(const std::filesystem::path& file, uint32_t width, uint32_t height) {
    // 33 bytes are the 8 byte signature plus one IHDR chunk: 4 for the length (13), 4 for the
    // type, 13 of data and 4 for the CRC. Bytes not listed start at zero.
    std::array<unsigned char, 33> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        // PNG stores integers with the highest byte first, so width 64 becomes 0, 0, 0, 64 at
        // offsets 16 to 19 and the height follows at 20.
        bytes[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    bytes[24] = 8; // bit depth; colour type, compression, filter, interlace and the CRC stay zero
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

using SpriteLoadTest = testing_support::EngineFixture;

TEST_F(SpriteLoadTest, TheSizeComesFromThePictureUnlessTheSidecarStatesIt) {
    struct Case {
        const char* name;
        bool picture; // 64x48
        // nullopt means no sidecar file is written, which differs from a sidecar that leaves out
        // the size.
        std::optional<const char*> sidecar;
        Vector2 size;
    };
    const Case cases[] = {
        {"PictureOnly", true, std::nullopt, {64, 48}},
        {"SidecarWithoutSize", true, R"({"pixelsPerUnit": 64, "pivot": {"x": 0.5, "y": 0}})", {64, 48}},
        {"SidecarWidth", true, R"({"width": 32})", {32, 48}},
        {"SidecarSize", true, R"({"width": 32, "height": 16})", {32, 16}},
        {"NoPicture", false, R"({"pixelsPerUnit": 10})", Sprite{}.sizePixels},
    };
    const std::filesystem::path folder = std::filesystem::path(DataDir()) / "content" / "Sprites";
    // An ofstream does not create missing folders, so this has to come before the files are
    // written.
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        if (c.picture) {
            WritePngHeader(folder / (std::string(c.name) + ".png"), 64, 48);
        }
        if (c.sidecar) {
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the sprite is loaded.
            std::ofstream(folder / (std::string(c.name) + ".sprite.json")) << *c.sidecar;
        }
    }
    Resources::SetContentRoot(std::filesystem::path(DataDir()) / "content");
    for (const Case& c : cases) {
        auto sprite = Resources::Load<Sprite>(std::string("Sprites/") + c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        // Width and height are decided separately: SidecarWidth takes 32 from the sidecar and
        // keeps 48 from the picture.
        EXPECT_EQ(sprite->sizePixels, c.size) << c.name;
        EXPECT_EQ(sprite->imagePath.empty(), !c.picture) << c.name;
    }
}

} // namespace
} // namespace engine
