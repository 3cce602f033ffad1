/*
 * Checks the enum name tables from both sides: value to name, and text or number back to value.
 * The enums at the top cover the ways of declaring a table, namely the plain, flags and member
 * macros and a hand-written specialization, over different storage types and values that are not
 * consecutive. Conversions back return an empty optional when the input matches no declaration.
 * Flags enums differ from plain ones in that they also accept combinations of declared bits.
 */
#include "engine/core/EnumTraits.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace enumtest {

enum class Direction { Left, Right, Front, Back };
TINDLEBY_ENUM(Direction, Left, Right, Front, Back)

enum class Currency : std::uint8_t { Coin = 1, Gem = 5, Ticket = 10 };
TINDLEBY_ENUM(Currency, Coin, Gem, Ticket)

enum class Slot : std::int32_t { Head = 1, Hands = 2, Feet = 4 };
// Each value is a single bit, which lets names and numbers combine: Head | Feet is 1 | 4 = 5.
TINDLEBY_FLAGS(Slot, Head, Hands, Feet)

// Unscoped, with a negative value: names still come out bare.
enum Weather { Clear = -1, Rain = 3 };
TINDLEBY_ENUM(Weather, Clear, Rain)

struct Worker {
    enum class Mood { Calm, Busy };
    // The member form is used inside the class that owns the enum, where a namespace-level
    // specialization could not be written.
    TINDLEBY_MEMBER_ENUM(Mood, Calm, Busy)
};

enum class Grade { C = 3, B = 2, A = 1 };

} // namespace enumtest

// A specialization has to stand in a namespace enclosing engine's template, so it comes after
// enumtest is closed. It supplies entries but no type name, which is why EnumTypeName gives the
// fallback "enum" for Grade.
template <> struct engine::EnumTraits<enumtest::Grade> {
    static constexpr std::array<EnumEntry<enumtest::Grade>, 3> entries{
        {{enumtest::Grade::C, "C"}, {enumtest::Grade::B, "B"}, {enumtest::Grade::A, "A"}}};
};

namespace engine {
namespace {

using enumtest::Clear;
using enumtest::Currency;
using enumtest::Direction;
using enumtest::Grade;
using enumtest::Slot;
using enumtest::Weather;
using enumtest::Worker;

// The declarations are usable in constant expressions, so tables can be checked at compile time.
static_assert(EnumToName(Direction::Front) == "Front");
static_assert(EnumFromName<Currency>("Gem") == Currency::Gem);
static_assert(EnumIsFlags<Slot>() && !EnumIsFlags<Currency>());
// An enum without a declaration does not satisfy the concept, so templates constrained by it
// reject such a type at compile time.
static_assert(!ReflectedEnum<std::byte>);

TEST(EnumTraitsTest, NamesAndValuesComeFromEveryDeclarationForm) {
    EXPECT_EQ(EnumEntries<Direction>().size(), 4u);
    EXPECT_EQ(EnumToName(Direction::Left), "Left");
    EXPECT_EQ(EnumToName(Direction::Back), "Back");
    EXPECT_EQ(EnumToName(Currency::Ticket), "Ticket");
    // Entries keep the order of the declaration, so index 1 is Gem with value 5.
    EXPECT_EQ(static_cast<int>(EnumEntries<Currency>()[1].value), 5);
    EXPECT_EQ(EnumToName(Clear), "Clear");
    EXPECT_EQ(EnumToName(Worker::Mood::Busy), "Busy");
    EXPECT_EQ(EnumToName(Grade::A), "A");
    EXPECT_EQ(EnumTypeName<Currency>(), "Currency");
    EXPECT_EQ(EnumTypeName<Grade>(), "enum");
    // Undeclared values and combinations of flags have no single name.
    EXPECT_EQ(EnumToName(static_cast<Currency>(2)), "");
    // 3 is Head | Hands, a valid flags value, yet the result is empty since no single entry equals
    // it.
    EXPECT_EQ(EnumToName(static_cast<Slot>(3)), "");
}

TEST(EnumTraitsTest, FromName) {
    struct Case {
        std::string text;
        bool ignoreCase;
        std::optional<Currency> expected;
    };
    // Outer spaces are trimmed, but a digit string is not read as a number, and a list of names is
    // refused because Currency is not a flags enum.
    const Case cases[] = {
        {"Gem", false, Currency::Gem}, {"gem", false, std::nullopt},      {"gem", true, Currency::Gem},
        {"GEM", true, Currency::Gem},  {" Coin ", false, Currency::Coin}, {"", false, std::nullopt},
        {"Gems", true, std::nullopt},  {"5", false, std::nullopt},        {"Coin, Gem", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnumFromName<Currency>(c.text, c.ignoreCase), c.expected)
            << "'" << c.text << "' ignoreCase=" << c.ignoreCase;
    }
}

TEST(EnumTraitsTest, FlagsFromNameCombineAListOfNames) {
    EXPECT_EQ(EnumFromName<Slot>("Head, Feet"), static_cast<Slot>(5));
    EXPECT_EQ(EnumFromName<Slot>("head,hands", true), static_cast<Slot>(3));
    EXPECT_EQ(EnumFromName<Slot>("Head, Tail"), std::nullopt);
    // The trailing comma leaves an empty last name, and one bad part rejects the whole list
    // instead of yielding the parts that matched.
    EXPECT_EQ(EnumFromName<Slot>("Head,"), std::nullopt);
}

TEST(EnumTraitsTest, FromNumberAcceptsDeclaredValuesOnlyUnlessFlags) {
    struct Case {
        long long number;
        std::optional<int> currency;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {1, 1, 1},
        {5, 5, 5},                       // Head | Feet
        {2, std::nullopt, 2},            // not a currency, but a flag
        {0, std::nullopt, 0},            // no flags set is always a valid flags value
        {8, std::nullopt, std::nullopt}, // a bit nobody declared
        {-1, std::nullopt, std::nullopt},
        {256 + 1, std::nullopt, std::nullopt}, // would wrap to Coin in Currency's uint8 storage
    };
    // The number is passed as long long, so the range check has to come before narrowing: 257 cut
    // to eight bits would be 1 and pass as Coin.
    for (const Case& c : cases) {
        const std::optional<Currency> currency = EnumFromNumber<Currency>(c.number);
        const std::optional<Slot> slot = EnumFromNumber<Slot>(c.number);
        EXPECT_EQ(currency.has_value(), c.currency.has_value()) << c.number;
        // A mismatch in presence has already been reported above, so values are compared only when
        // both sides have one.
        if (currency && c.currency) {
            EXPECT_EQ(static_cast<int>(*currency), *c.currency) << c.number;
        }
        EXPECT_EQ(slot.has_value(), c.slot.has_value()) << c.number;
        if (slot && c.slot) {
            EXPECT_EQ(static_cast<int>(*slot), *c.slot) << c.number;
        }
    }
    EXPECT_EQ(EnumFromNumber<Weather>(-1), Clear);
    // An unsigned argument must work as well as a signed one.
    EXPECT_EQ(EnumFromNumber<Grade>(2u), Grade::B);
}

} // namespace
} // namespace engine
