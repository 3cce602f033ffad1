/*
 * Tests looking up translated texts, switching the language, choosing one from the device, and
 * splitting locale names into language and country. The content root, the current language and the
 * device information are shared state that these tests change, so those touching them run on an
 * engine fixture whose set-up puts English back.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class LocalizationTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The root must be set before the language, because choosing a language loads its texts
        // from this folder.
        Resources::SetContentRoot(std::string(TINDLEBY_TEST_FIXTURES) + "/localization");
        Localization::SetCurrentLanguage("English");
    }
};

TEST_F(LocalizationTest, TranslatesWithArgumentsAndFallsBackToTheKey) {
    EXPECT_EQ(Localization::Translate("Greeting"), "Hello");
    EXPECT_EQ(Localization::Translate("Welcome", {"Ann", "12"}), "Welcome, Ann! You have 12 coins.");
    LogCapture capture;
    EXPECT_EQ(Localization::Translate("Missing"), "Missing");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no text for 'Missing'"));
    EXPECT_FALSE(Localization::HasKey("Broken")) << "a non-text value is skipped";
}

TEST_F(LocalizationTest, SwitchingLanguageKeepsTheOldOneWhenTheFileIsMissing) {
    EXPECT_TRUE(Localization::SetCurrentLanguage("Korean"));
    EXPECT_EQ(Localization::Translate("Greeting"), "안녕하세요");
    // The failed switch must leave the last successful choice, Korean, in force.
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
}

// The language is the player's choice of one run; a new start must not inherit it from the run before, even when
// its content has that language too.
TEST_F(LocalizationTest, AnEngineStartBeginsInTheDefaultLanguageWithItsTexts) {
    // This is the fixture's own folder, so Korean would still be available after the start and
    // only a real reset brings English back.
    const std::string content = std::string(TINDLEBY_TEST_FIXTURES) + "/localization";
    ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
    ASSERT_TRUE(Engine::Initialize({DataDir(), content}));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Translate("Greeting"), "Hello") << "the start loads the texts of its content folder";
}

TEST_F(LocalizationTest, DeviceLanguageIsUsedOnlyWhenTheContentHasIt) {
    DeviceInfo info = Device::FromHost();
    info.systemLanguage = "Korean";
    Device::Override(info);
    EXPECT_EQ(Localization::LanguageFromDevice(), "Korean");
    // This content has no German texts, so the answer falls back to English.
    info.systemLanguage = "German";
    Device::Override(info);
    EXPECT_EQ(Localization::LanguageFromDevice(), "English");
}

// An encoding after the dot or a modifier after "@" is ignored, and the part after the underscore
// is the country. "C" counts as English with no country, while an unrecognised code gives
// "Unknown".
TEST(DeviceTest, LocaleTextsMapToLanguageAndCountry) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // The vector type is spelled out because a range-based for cannot deduce an element type from
    // nested braces.
    for (const Case& c : std::vector<Case>{{"en_US.UTF-8", "English", "US"},
                                           {"ko_KR.UTF-8", "Korean", "KR"},
                                           {"de_DE@euro", "German", "DE"},
                                           {"C", "English", ""},
                                           {"xx", "Unknown", ""}}) {
        EXPECT_EQ(Device::LanguageNameFromLocale(c.locale), c.language) << c.locale;
        EXPECT_EQ(Device::CountryFromLocale(c.locale), c.country) << c.locale;
    }
}

} // namespace
} // namespace engine
