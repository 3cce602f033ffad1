/*
 * Checks how placeholder pictures are chosen, drawn and written: a path pattern picks a family,
 * the family gives shape, colours and size, and the name gives the facing. Several tests are
 * tables run in a loop, with the row's text in the failure message. ShippedFamilies reads the real
 * families file, so an edit to that data can fail tests here without any code change. The writing
 * test builds a small content tree in a temp folder and compares what is found and written there.
 */
#include "PlaceholderArt.h"

#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tools {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, not as an error, so the caller has to
// notice.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folders are made first because ofstream does not create them. The temporary stream closes at
// the end of the statement, so the file is complete when the code under test reads it.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::vector<PlaceholderArt::Family> ShippedFamilies() {
    std::string why;
    auto families = PlaceholderArt::ParseFamilies(ReadFile(TINDLEBY_FAMILIES_JSON), why);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. The
    // failure is recorded and the caller gets an empty list.
    EXPECT_TRUE(families) << why;
    return families.value_or(std::vector<PlaceholderArt::Family>{});
}

TEST(PlaceholderArtTest, PatternsMatchTheWholePath) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    for (const Case& c : {
             Case{"Sprites/*", "Sprites/Stage/Floor", true},
             Case{"Sprites/*Floor*", "Sprites/Stage/Floor_2", true},
             Case{"Sprites/*Floor*", "Sprites/Stage/Wall", false},
             Case{"Sprites/*Characters/*Head*", "Sprites/Characters/Customer/Head_Left", true},
             Case{"Sprites/*Characters/*Head*", "Sprites/Characters/Customer/Body_Left", false},
             Case{"Sprites/Floor", "Sprites/Floor2", false}, // no implied star at the end
             Case{"*a*b*", "xaybz", true},
             Case{"*a*b", "xaybz", false},
             Case{"", "", true},
         }) {
        EXPECT_EQ(PlaceholderArt::Matches(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
    }
}

// Every kind the running stage will name has a look of its own, not the catch-all box.
TEST(PlaceholderArtTest, TheShippedFamiliesGiveEachKindItsShape) {
    const auto families = ShippedFamilies();
    ASSERT_FALSE(families.empty());
    using Shape = PlaceholderArt::Shape;
    struct Case {
        const char* path;
        Shape shape;
        const char* part;
    };
    // The part is empty except for figures, where it tells which piece of the body the picture
    // shows.
    for (const Case& c : {
             Case{"Sprites/Stage/Floor_Wood", Shape::Floor, ""},
             Case{"Sprites/Stage/Wall_Left", Shape::Wall, ""},
             Case{"Sprites/Stage/Station_Coffee", Shape::Station, ""},
             Case{"Sprites/Stage/CashDesk", Shape::Station, ""},
             Case{"Sprites/Stage/Table_2", Shape::Table, ""},
             Case{"Sprites/Stage/Chair_Up", Shape::Chair, ""},
             Case{"Sprites/Characters/Customer/Head_Down", Shape::Figure, "head"},
             Case{"Sprites/Characters/Employee/Hair_Left", Shape::Figure, "hair"},
             Case{"Sprites/Characters/Employee/Body_Right", Shape::Figure, "body"},
             Case{"Sprites/Characters/Employee/Arm_Up", Shape::Figure, "arm"},
             Case{"Sprites/Characters/Employee/Legs_Up", Shape::Figure, "legs"},
             Case{"Sprites/Products/Latte", Shape::Product, ""},
             // The paths the stage content names.
             Case{"Sprites/Product/coffee", Shape::Product, ""},
             Case{"Sprites/Structure/Counter_Horizontal", Shape::Table, ""},
             Case{"Sprites/Structure/CraftingStation_coffee", Shape::Station, ""},
             Case{"Sprites/Structure/CustomerChair", Shape::Chair, ""},
             Case{"Sprites/Structure/UnlockBox", Shape::Box, ""},
             Case{"Sprites/UI/Icons/Coin", Shape::Icon, ""},
             Case{"Sprites/Splash/Logo", Shape::Box, ""},
         }) {
        const PlaceholderArt::Family* family = PlaceholderArt::FamilyOf(families, c.path);
        // Fatal, as the next lines dereference the pointer; rows after a failing one are then not
        // run.
        ASSERT_NE(family, nullptr) << c.path;
        EXPECT_EQ(family->shape, c.shape) << c.path;
        EXPECT_EQ(family->part, c.part) << c.path;
    }
    // A path outside the sprites gets null rather than the box that catches other sprites.
    EXPECT_EQ(PlaceholderArt::FamilyOf(families, "Sounds/Jingle"), nullptr);
}

TEST(PlaceholderArtTest, TheFacingIsReadAsAWordOfTheName) {
    using Facing = PlaceholderArt::Facing;
    struct Case {
        const char* path;
        Facing facing;
    };
    // Down is also the answer when the name holds no facing word, as with "Body". A capital starts
    // a word just as an underscore does, so "HeadLeft" faces left.
    for (const Case& c : {
             Case{"Sprites/Characters/A/Body_Up", Facing::Up}, Case{"Sprites/Characters/A/HeadLeft", Facing::Left},
             Case{"Sprites/Characters/A/Right_Arm", Facing::Right}, Case{"Sprites/Characters/A/Body", Facing::Down},
             Case{"Sprites/Characters/Upper/Body_Down", Facing::Down}, // the folder does not count
             Case{"Sprites/Stage/Uppercase", Facing::Down},            // "Up" starting a longer word is not one
         }) {
        EXPECT_EQ(PlaceholderArt::FacingOf(c.path), c.facing) << c.path;
    }
}

TEST(PlaceholderArtTest, BadFamiliesAreRefusedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each row quotes only a piece of the expected message, so the wording around it may change.
    // Families are counted from 0 in the messages, and a zero width is refused.
    for (const Case& c : {
             Case{"[]", "families"},
             Case{R"({"families": [{"match": "Sprites/*"}]})", "family 0"},
             Case{R"({"families": [{"match": "a", "shape": "cloud", "color": "#fff", "accent": "#000"}]})",
                  "unknown shape cloud"},
             Case{R"({"families": [{"match": "a", "shape": "box", "color": "blurple", "accent": "#000000"}]})",
                  "color is not a colour"},
             Case{R"({"families": [{"match": "a", "shape": "box", "color": "#FFFFFF", "accent": "#000000",
                      "size": [0, 10]}]})",
                  "size must be"},
         }) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy this one.
        std::string why;
        EXPECT_FALSE(PlaceholderArt::ParseFamilies(c.json, why)) << c.json;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

// A picture exists where none did, at the descriptor's size, in the family's colours; pictures already there,
// and names that are not sprites, are left alone.
TEST(PlaceholderArtTest, WritesOnlyTheMissingPicturesAtTheirDescribedSize) {
    // Must live to the end of the test, since its destructor deletes the whole content tree.
    testing_support::TempDir dir;
    const fs::path content = dir.String();
    // Covers a sprite on the root, one on a child object, and an audio clip whose "asset" must not
    // be taken for a sprite.
    WriteFile(
        content / "Prefabs/Stage.json",
        R"({"name": "Stage", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Sprites/Stage/Table_1"}}],
                  "children": [{"name": "Desk", "components": [{"type": "Image", "sprite": {"asset": "Sprites/Stage/CashDesk"}}]},
                               {"name": "Sound", "components": [{"type": "AudioSource", "clip": {"asset": "Sounds/Bell"}}]}]})");
    // A tile gives its sprite as a plain string, not as an object with "asset", so both forms are
    // searched for.
    WriteFile(content / "Tiles/Floor.tile.json", R"({"name": "Floor", "sprite": "Sprites/Stage/Floor_A"})");
    // Only CashDesk has a descriptor; Floor_A has none and shows the fallback to the family's
    // size.
    WriteFile(content / "Sprites/Stage/CashDesk.sprite.json", R"({"width": 30, "height": 20, "pixelsPerUnit": 10})");
    // The picture that is already there. Its width of 3 is how the end of the test knows that it
    // was not drawn over.
    engine::Texture2D kept(3, 3, engine::TextureFormat::RGB24);
    kept.Fill(engine::Color(0, 1, 0));
    ASSERT_TRUE(kept.SavePng((content / "Sprites/Stage/Table_1.png").string()));

    // The list is sorted by path, not in order of discovery, and includes Table_1 although its
    // picture exists.
    EXPECT_EQ(PlaceholderArt::NamedSpritePaths(content.string()),
              (std::vector<std::string>{"Sprites/Stage/CashDesk", "Sprites/Stage/Floor_A", "Sprites/Stage/Table_1"}));

    PlaceholderArt::Written result = PlaceholderArt::WriteMissing(content.string(), ShippedFamilies());
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(result.written, (std::vector<std::string>{"Sprites/Stage/CashDesk", "Sprites/Stage/Floor_A"}));

    auto desk = engine::Texture2D::LoadPng((content / "Sprites/Stage/CashDesk.png").string());
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->Width(), 30);
    EXPECT_EQ(desk->Height(), 20);
    auto floor = engine::Texture2D::LoadPng((content / "Sprites/Stage/Floor_A.png").string());
    ASSERT_TRUE(floor);
    // The 70 comes from the shipped families file, so it has to change along with the floor's size
    // there.
    EXPECT_EQ(floor->Width(), 70) << "the family's size without a descriptor";
    const auto families = ShippedFamilies();
    const engine::Color floorColor = PlaceholderArt::FamilyOf(families, "Sprites/Stage/Floor_A")->color;
    const engine::Color centre = floor->GetPixel(35, 35);
    // A PNG stores whole bytes, so a channel may come back slightly off; one step of 1/255 is
    // allowed.
    EXPECT_NEAR(centre.r, floorColor.r, 1.0 / 255);
    EXPECT_NEAR(centre.g, floorColor.g, 1.0 / 255);
    EXPECT_EQ(engine::Texture2D::LoadPng((content / "Sprites/Stage/Table_1.png").string())->Width(), 3)
        << "an existing picture is never replaced";

    // The first run's own files now count as existing pictures.
    EXPECT_TRUE(PlaceholderArt::WriteMissing(content.string(), families).written.empty())
        << "a second run adds nothing";
}

// Each shape leaves something to see: neither an empty nor a fully covered picture of one colour.
TEST(PlaceholderArtTest, EveryShapeDrawsInBothColours) {
    // Uses each family's own size and two facings, so a shape that loses a colour when turned to
    // the side is caught too.
    for (const PlaceholderArt::Family& family : ShippedFamilies()) {
        for (PlaceholderArt::Facing facing : {PlaceholderArt::Facing::Down, PlaceholderArt::Facing::Left}) {
            engine::Texture2D picture = PlaceholderArt::Draw(family, facing, family.width, family.height);
            int main = 0;
            int accent = 0;
            for (int y = 0; y < picture.Height(); ++y) {
                for (int x = 0; x < picture.Width(); ++x) {
                    const engine::Color c = picture.GetPixel(x, y);
                    // Each match adds one. The family colour goes through bytes first, as the
                    // pixels did: 0.5 lies between 127/255 and 128/255, so unrounded it would
                    // equal no pixel read back.
                    main += c == engine::Color::FromBytes(engine::Texture2D::ToByte(family.color.r),
                                                          engine::Texture2D::ToByte(family.color.g),
                                                          engine::Texture2D::ToByte(family.color.b));
                    accent += c == engine::Color::FromBytes(engine::Texture2D::ToByte(family.accent.r),
                                                            engine::Texture2D::ToByte(family.accent.g),
                                                            engine::Texture2D::ToByte(family.accent.b));
                }
            }
            EXPECT_GT(main, 0) << family.match;
            EXPECT_GT(accent, 0) << family.match;
        }
    }
}

} // namespace
} // namespace tools
