/*
 * Checks the JSON forms that the vector and colour codecs accept, the errors they report and the
 * text they write. Reading works over the value already present, so the tests start from known
 * numbers to see which members changed and that a failed read changed none. The Read helper parses
 * the text, runs the codec and hands back its error message.
 */
#include "engine/assets/MathCodecs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
namespace {

// The value is both input and output, so the caller has to set it before the call. The text must
// be valid JSON: parse throws on a syntax error, and false is returned only for JSON that the
// codec refuses.
template <class T> bool Read(const char* text, T& value, std::string& error) {
    ReadContext context{ReadOptions{}};
    const bool ok = FieldCodec<T>::Read(nlohmann::json::parse(text), value, context);
    error = context.Error();
    return ok;
}

TEST(MathCodecsTest, VectorsReadObjectsAndArraysOverTheirCurrentValue) {
    struct Case {
        const char* text;
        Vector3 expected;
    };
    // A 9 in the expected value marks a member the text did not mention. The array [1, 2] sets x
    // and y and leaves z at 9, and an empty object changes nothing.
    const Case cases[] = {
        {R"({"x": 1})", {1, 9, 9}}, {R"({"x": 1, "y": 2, "z": 3})", {1, 2, 3}},
        {"[1, 2]", {1, 2, 9}},      {"[1, 2, 3]", {1, 2, 3}},
        {"{}", {9, 9, 9}},
    };
    for (const Case& c : cases) {
        Vector3 value{9, 9, 9};
        std::string error;
        EXPECT_TRUE(Read(c.text, value, error)) << c.text << ": " << error;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(MathCodecsTest, BadValuesSayWhatIsWrongAndLeaveTheValue) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Member names are case-sensitive, so X is unknown. In the third and fifth cases the first
    // number is good and the second is not, yet x must still be 9 afterwards.
    const Case vectors[] = {
        {"[1]", "expected an array of 2 to 3 numbers, got 1"},
        {"[1, 2, 3, 4]", "expected an array of 2 to 3 numbers, got 4"},
        {"[1, null]", "field '[1]': expected a number, got null"},
        {R"({"X": 1})", "unknown member 'X' (expected x, y, z)"},
        {R"({"x": 1, "y": "2"})", "field 'y': expected a number, got string"},
        {R"("1, 2")", "expected an object or an array, got string"},
    };
    for (const Case& c : vectors) {
        Vector3 value{9, 9, 9};
        std::string error;
        EXPECT_FALSE(Read(c.text, value, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(value, (Vector3{9, 9, 9})) << c.text << ": a half-read value must not leak out";
    }

    // Whole-number vectors refuse 1.5 rather than round it. Vector2 takes exactly two numbers,
    // while Vector3 also accepts two.
    Vector2Int cell;
    std::string error;
    EXPECT_FALSE(Read("[1.5, 2]", cell, error));
    EXPECT_EQ(error, "field '[0]': expected a whole number, got 1.5");
    Vector2 point;
    EXPECT_FALSE(Read("[1, 2, 3]", point, error));
    EXPECT_EQ(error, "expected an array of 2 numbers, got 3");
}

TEST(MathCodecsTest, ColoursReadHexArraysAndMembers) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Hex digits may be in either case, and an optional fourth pair gives alpha: 80 is 128 of 255.
    // A new Color is white, so giving only a as 0.25 keeps the other members at 1.
    const Case cases[] = {
        {R"("#FF0000")", {1, 0, 0, 1}},       {R"("#00ff0080")", Color::FromBytes(0, 255, 0, 128)},
        {"[0, 0, 1]", {0, 0, 1, 1}},          {"[0, 0, 1, 0.5]", {0, 0, 1, 0.5f}},
        {R"({"a": 0.25})", {1, 1, 1, 0.25f}},
    };
    for (const Case& c : cases) {
        Color value;
        std::string error;
        EXPECT_TRUE(Read(c.text, value, error)) << c.text << ": " << error;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    for (const char* bad : {R"("#F00")", R"("#GG0000")", R"("FF0000")", "[1, 0]"}) {
        Color value;
        std::string error;
        EXPECT_FALSE(Read(bad, value, error)) << bad;
        EXPECT_EQ(value, Color::White()) << bad;
    }
}

TEST(MathCodecsTest, WritesTheObjectFormWithShortestFloats) {
    // The member order is part of the expected text. A plain nlohmann::json object would sort the
    // names, giving a, b, g, r for the colour.
    EXPECT_EQ(FieldCodec<Vector3>::Write({0.1f, -2, 3}, {}).dump(), R"({"x":0.1,"y":-2.0,"z":3.0})");
    EXPECT_EQ(FieldCodec<Vector2Int>::Write({4, -5}, {}).dump(), R"({"x":4,"y":-5})");
    EXPECT_EQ(FieldCodec<Color>::Write({1, 0.5f, 0, 1}, {}).dump(), R"({"r":1.0,"g":0.5,"b":0.0,"a":1.0})");
}

} // namespace
} // namespace engine
