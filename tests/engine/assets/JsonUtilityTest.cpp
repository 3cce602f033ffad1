/*
 * Turns objects with a field list into JSON text and back, and checks the exact text, the values
 * and the logged errors. ToJson writes an object, FromJson fills a new one and gives an empty
 * optional on failure, and FromJsonOverwrite reads over an existing object, which it leaves
 * unchanged on failure. Furniture mixes text, an enum, numbers, a list and a nested struct, while
 * Offset alone serves the float checks.
 */
#include "engine/assets/JsonUtility.h"

#include "engine/core/Log.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace jsonutilitytest {

// JSON holds the number of the enumerator: Chair is 0, Table is 1 and Lamp is 2. A number without
// an enumerator, such as 9, is refused.
enum class Kind { Chair, Table, Lamp };
TINDLEBY_ENUM(Kind, Chair, Table, Lamp)

struct Offset {
    float x = 0;
    float y = 0;

    static const engine::FieldList<Offset>& Fields() {
        static const auto list = engine::FieldList<Offset>().Add("x", &Offset::x).Add("y", &Offset::y);
        return list;
    }
};

struct Furniture {
    // Members absent from the text keep these defaults. A name that is not empty makes it visible
    // that the default survived.
    std::string name = "stool";
    Kind kind = Kind::Chair;
    int level = 1;
    float scale = 1;
    std::vector<Offset> seats;
    Offset pivot;

    static const engine::FieldList<Furniture>& Fields() {
        // Fields are written in the order they are added here. The computed seatCount is not
        // stored, so ToJson leaves it out, and a value for it in the input is accepted without
        // effect.
        static const auto list = engine::FieldList<Furniture>()
                                     .Add("name", &Furniture::name)
                                     .Add("kind", &Furniture::kind)
                                     .Add("level", &Furniture::level)
                                     .Add("scale", &Furniture::scale)
                                     .Add("seats", &Furniture::seats)
                                     .Add("pivot", &Furniture::pivot)
                                     .ReadOnly("seatCount", [](const Furniture& f) { return f.seats.size(); });
        return list;
    }
};

} // namespace jsonutilitytest

namespace engine {
namespace {

using jsonutilitytest::Furniture;
using jsonutilitytest::Kind;
using jsonutilitytest::Offset;

TEST(JsonUtilityTest, ToJsonWritesStoredFieldsCompactly) {
    Furniture sofa;
    sofa.name = "sofa";
    sofa.kind = Kind::Lamp;
    // Floats are written with the fewest digits that read back to the same float, so 0.1f becomes
    // 0.1 and a third becomes 0.33333334. Whole floats keep a .0, while the int level is written
    // as a plain 1.
    sofa.scale = 0.1f;
    sofa.seats = {{0.5f, 100}, {-0.25f, 1.0f / 3.0f}};
    EXPECT_EQ(
        JsonUtility::ToJson(sofa),
        R"({"name":"sofa","kind":2,"level":1,"scale":0.1,"seats":[{"x":0.5,"y":100.0},{"x":-0.25,"y":0.33333334}])"
        R"(,"pivot":{"x":0.0,"y":0.0}})");
    EXPECT_EQ(JsonUtility::ToJson(Offset{1, 2}, true), "{\n    \"x\": 1.0,\n    \"y\": 2.0\n}");
}

TEST(JsonUtilityTest, FloatsSurviveTheRoundTripBitForBit) {
    // The values sit at the edges of what a float can hold. 16777217 is 2^24 + 1, which a float
    // cannot represent, so the literal is already rounded to 16777216; denorm_min is the smallest
    // positive value.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            16777217.0f,
                            -0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            123456.789f};
    for (const float value : values) {
        const std::string text = JsonUtility::ToJson(Offset{value, 0});
        const std::optional<Offset> back = JsonUtility::FromJson<Offset>(text);
        ASSERT_TRUE(back) << text;
        // Bits are compared because -0.0f == 0.0f is true, so an ordinary comparison would miss a
        // lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->x), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST(JsonUtilityTest, FromJsonKeepsDefaultsForMissingMembers) {
    const std::optional<Furniture> desk =
        JsonUtility::FromJson<Furniture>(R"({"kind": 1, "seats": [{"y": 2}], "seatCount": 7})");
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->name, "stool");
    EXPECT_EQ(desk->kind, Kind::Table);
    ASSERT_EQ(desk->seats.size(), 1u);
    // Defaults also apply inside list elements: the one seat gives only y, so its x stays 0.
    EXPECT_EQ(desk->seats[0].x, 0.0f);
    EXPECT_EQ(desk->seats[0].y, 2.0f);
}

TEST(JsonUtilityTest, BadTextIsLoggedAndRefused) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The first two texts are not complete JSON and fail while being parsed. The other three are
    // valid JSON that does not fit Furniture, so they fail while being read, with a different
    // message.
    const Case cases[] = {
        {"", "cannot parse jsonutilitytest::Furniture"},
        {R"({"name": "sofa")", "cannot parse jsonutilitytest::Furniture"},
        {"[1, 2]", "cannot read jsonutilitytest::Furniture: expected an object, got array"},
        {R"({"level": "high"})", "cannot read jsonutilitytest::Furniture: field 'level': expected a whole number"},
        {R"({"kind": 9})", "field 'kind': 9 is not a value of Kind"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps a message from an earlier case from satisfying this
        // one.
        LogCapture capture;
        EXPECT_FALSE(JsonUtility::FromJson<Furniture>(c.text)) << c.text;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.text;

        Furniture kept;
        kept.name = "kept";
        EXPECT_FALSE(JsonUtility::FromJsonOverwrite(c.text, kept)) << c.text;
        EXPECT_EQ(kept.name, "kept") << c.text;
    }
}

TEST(JsonUtilityTest, FromJsonOverwriteReadsOverCurrentValues) {
    Furniture chair;
    chair.name = "chair";
    chair.level = 4;
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"level": 5, "pivot": {"y": 1}})", chair));
    EXPECT_EQ(chair.name, "chair");
    EXPECT_EQ(chair.level, 5);
    EXPECT_EQ(chair.pivot.y, 1.0f);

    // A fault after some members were read must not leave those members half-applied.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"name": "broken", "level": false})", chair));
    EXPECT_EQ(chair.name, "chair");
    EXPECT_EQ(chair.level, 5);
}

TEST(JsonUtilityTest, InvalidUtf8IsWrittenWithoutThrowing) {
    Furniture odd;
    // The byte 0xFF cannot occur in valid UTF-8. Only the text before it is checked, which leaves
    // open what is written in its place.
    odd.name = "bad\xff";
    EXPECT_NO_THROW(EXPECT_NE(JsonUtility::ToJson(odd).find("\"name\":\"bad"), std::string::npos));
}

} // namespace
} // namespace engine
