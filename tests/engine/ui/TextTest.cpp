/*
 * Checks rich-text parsing on its own, then the label component. The parser tests hand literal
 * markup to static functions and compare the plain text, the colour runs and the number of
 * problems. The label tests put a Text on a canvas and read back its plain text, preferred size,
 * line count and logged warnings. Expected widths use a simple metric in place of a font's glyphs:
 * 1 em for a wide character such as Han, 0.55 em for a Latin one.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

using TextTest = testing_support::UiFixture;

constexpr Color kRed{1, 0, 0, 1};

// The texts of the runs joined together give plain, and a run with no colour means that no colour
// tag covers it.
struct MarkupCase {
    const char* markup;
    const char* plain;
    std::vector<RichText::Run> runs;
    size_t problems;
};

TEST(RichTextTest, TagsAreStrippedAndColourRunsKept) {
    const Color green = Color::FromBytes(0x00, 0x80, 0x00);
    const Color halfBlue = Color::FromBytes(0x00, 0x00, 0xFF, 0x80);
    // A closing tag returns to the colour outside it, which is why nested colours give three runs,
    // while bold, italic and size tags vanish without splitting a run. A tag with a bad colour
    // stays in the text. The #12345 row counts 2 problems because its closing tag then has nothing
    // to close; the chartreuse row has no closing tag and counts 1.
    const MarkupCase cases[] = {
        {"plain", "plain", {{"plain", std::nullopt}}, 0},
        {"Gold <color=#FF0000>x2</color>!",
         "Gold x2!",
         {{"Gold ", std::nullopt}, {"x2", kRed}, {"!", std::nullopt}},
         0},
        {"<color=#0000ff80>a</color>", "a", {{"a", halfBlue}}, 0},
        {"<color=green>g<color=red>r</color>g</color>", "grg", {{"g", green}, {"r", kRed}, {"g", green}}, 0},
        {"<COLOR=\"Red\">quoted</color>", "quoted", {{"quoted", kRed}}, 0},
        {"<b>bold</b> <i>it</i> <size=40>big</size>", "bold it big", {{"bold it big", std::nullopt}}, 0},
        {"<color=red>never closed", "never closed", {{"never closed", kRed}}, 0},
        {"1 < 2 > 0", "1 < 2 > 0", {{"1 < 2 > 0", std::nullopt}}, 0},
        {"<unknown>x", "<unknown>x", {{"<unknown>x", std::nullopt}}, 0},
        {"<color=#12345>bad</color>", "<color=#12345>bad</color>", {{"<color=#12345>bad</color>", std::nullopt}}, 2},
        {"<color=chartreuse>x", "<color=chartreuse>x", {{"<color=chartreuse>x", std::nullopt}}, 1},
        {"unclosed <color=red", "unclosed <color=red", {{"unclosed <color=red", std::nullopt}}, 0},
        {"<<b>x", "<x", {{"<x", std::nullopt}}, 0},
    };
    for (const MarkupCase& c : cases) {
        RichText::Parsed parsed = RichText::Parse(c.markup);
        EXPECT_EQ(parsed.plain, c.plain) << c.markup;
        EXPECT_EQ(parsed.runs, c.runs) << c.markup;
        EXPECT_EQ(parsed.problems.size(), c.problems) << c.markup;
    }
}

TEST(RichTextTest, ColourValues) {
    EXPECT_EQ(RichText::ParseColor("#FFA500"), Color::FromBytes(255, 165, 0));
    EXPECT_EQ(RichText::ParseColor("orange"), Color::FromBytes(255, 165, 0));
    EXPECT_EQ(RichText::ParseColor("#ff000000"), Color::FromBytes(255, 0, 0, 0));
    // A hex colour needs the # and exactly six or eight hex digits, alpha last. The entry with a
    // minus sign matters because lenient number parsers such as strtol accept a sign.
    for (const char* bad : {"", "#", "#GG0000", "#FF00", "#FF0000F", "FF0000", "reddish", "#-F0000"}) {
        EXPECT_EQ(RichText::ParseColor(bad), std::nullopt) << bad;
    }
}

struct WidthCase {
    const char* text;
    float widthEm;
    int lines;
};

TEST_F(TextTest, PreferredSizeComesFromTheCharacterMetric) {
    // Widths are in em and are multiplied by the font size: Hello is 5 * 0.55 * 40 = 110 wide and
    // 40 * 1.5 = 60 high. Empty text still counts as one line. The literal with the bad byte is
    // split because b is a hex digit and would otherwise be read as part of the escape.
    const WidthCase cases[] = {
        {"", 0, 1},
        {"Hello", 5 * 0.55f, 1},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 2, 1},                      // two Han characters
        {"\xEC\x95\x88\xEB\x85\x95 hi", 2 + 3 * 0.55f, 1},       // Hangul, space, Latin
        {"\xE3\x82\xB3\xE3\x82\xA4\xE3\x83\xB3x", 3 + 0.55f, 1}, // katakana then Latin
        {"\xEF\xBC\x81", 1, 1},                                  // full-width exclamation mark
        {"<color=#FF0000>99</color>+", 3 * 0.55f, 1},            // tags take no room
        {"long line\nshort", 9 * 0.55f, 2},                      // widest line wins
        {"caf\xC3\xA9", 4 * 0.55f, 1},                           // two bytes, one character
        {"a\xFF"
         "b",
         3 * 0.55f, 1}, // a bad byte still takes a place
    };
    Text* text = MakeRect("Label", MakeCanvas(), {0, 0, 10, 10})->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetLineSpacing(1.5f);
    // Covers the whole loop; the only text that is not valid UTF-8 is the row with the byte FF.
    LogCapture log;
    for (const WidthCase& c : cases) {
        text->SetText(c.text);
        EXPECT_NEAR(text->PreferredWidth(), c.widthEm * 40, 1e-3f) << c.text;
        EXPECT_EQ(text->LineCount(), c.lines) << c.text;
        EXPECT_NEAR(text->PreferredHeight(), static_cast<float>(c.lines) * 40 * 1.5f, 1e-3f) << c.text;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid UTF-8"));
}

TEST_F(TextTest, RichTextOffShowsMarkupAsWritten) {
    Text* text = MakeRect("Label", MakeCanvas(), {0, 0, 10, 10})->GetGameObject()->AddComponent<Text>();
    text->SetText("<color=red>7</color>");
    EXPECT_EQ(text->PlainText(), "7");
    text->SetRichText(false);
    EXPECT_EQ(text->PlainText(), "<color=red>7</color>");
    // Now the tags count as well: 11 + 1 + 8 = 20 characters at 0.55 em, with the font size of 14
    // that applies when none is set.
    EXPECT_NEAR(text->PreferredWidth(), 20 * 0.55f * 14, 1e-3f);
}

TEST_F(TextTest, BadMarkupAndSizesAreLogged) {
    LogCapture log;
    Text* text = MakeRect("Label", MakeCanvas(), {0, 0, 10, 10})->GetGameObject()->AddComponent<Text>();
    // The warning about the stray closing tag starts with the object's name, Label, so the text at
    // fault can be found.
    text->SetText("</color>oops");
    // A size of 0 is raised to 1 and logged, not stored.
    text->SetFontSize(0);
    EXPECT_EQ(text->FontSize(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Label: </color> without an open <color>"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "font size 0"));
}

} // namespace
} // namespace engine
