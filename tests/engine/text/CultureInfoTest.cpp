/*
 * Checks culture lookup by name and the shared current culture. One test looks names up; the other
 * sets a culture and watches Format calls that pass no culture change both the text they write and
 * the text they read. Because the current culture is shared state, the tests run on a fixture and
 * start by expecting the invariant one.
 */
#include "engine/text/CultureInfo.h"

#include "engine/text/Format.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using CultureInfoTest = testing_support::RuntimeFixture;

} // namespace

TEST_F(CultureInfoTest, NamedCulturesIgnoreCase) {
    for (const char* name : {"en-US", "de-DE", "fr-FR", "ko-KR"}) {
        const std::optional<CultureInfo> culture = CultureInfo::Get(name);
        ASSERT_TRUE(culture.has_value()) << name;
        EXPECT_EQ(culture->name, name);
    }
    // The result carries the canonical spelling, not the caller's.
    ASSERT_TRUE(CultureInfo::Get("DE-de").has_value());
    EXPECT_EQ(CultureInfo::Get("DE-de")->name, "de-DE");
    EXPECT_EQ(CultureInfo::Get("")->name, "");
    EXPECT_FALSE(CultureInfo::Get("xx-YY").has_value());
    EXPECT_FALSE(CultureInfo::Get("en").has_value());
}

TEST_F(CultureInfoTest, CurrentIsInvariantUntilSetAndDrivesTheDefaults) {
    EXPECT_EQ(CultureInfo::Current().name, "");
    EXPECT_EQ(Format::ToString(1234.5, "N1"), "1,234.5");

    CultureInfo::SetCurrent(*CultureInfo::Get("de-DE"));
    EXPECT_EQ(CultureInfo::Current().name, "de-DE");
    EXPECT_EQ(Format::ToString(1234.5, "N1"), "1.234,5");
    // The comma is now the decimal separator for input too.
    EXPECT_EQ(Format::TryParseDouble("1,5"), 1.5);
    EXPECT_EQ(Format::ToString(DateTime(2026, 12, 18)), "18.12.2026 00:00:00");
    // Stored text names the invariant culture explicitly and is unaffected.
    EXPECT_EQ(Format::ToString(1.5, "", CultureInfo::Invariant()), "1.5");

    // Setting the current culture from itself must not read a half-overwritten object.
    CultureInfo::SetCurrent(CultureInfo::Current());
    EXPECT_EQ(CultureInfo::Current().numberDecimalSeparator, ",");
}

} // namespace engine
