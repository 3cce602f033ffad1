/*
 * Checks text lookup and formatting against a small English table written to a temporary folder,
 * so the expected strings do not depend on the shipped texts. Set-up points the content root at
 * that folder and then selects the language, and the tests read through Translator::Get. Content
 * root, language and culture are engine-wide state, so tear-down restores them before the engine
 * fixture ends.
 */
#include "foundation/util/Translator.h"

#include "engine/assets/Resources.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Localization.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace Utils {
namespace {

class TranslatorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content = std::make_unique<testing_support::TempDir>("tindleby-translator");
        std::filesystem::create_directories(content->Path() / "Localization");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the language is loaded.
        std::ofstream(content->Path() / "Localization" / "English.json")
            << R"({"Hello": "Hello", "Price": "{0} costs {1:#,0} coins", "Blank": "", "Rate": "Bonus {0:0.#}"})";
        engine::Resources::SetContentRoot(content->Path());
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage("English"));
    }
    void TearDown() override {
        engine::CultureInfo::SetCurrent(engine::CultureInfo::Invariant());
        // The content root goes back before Localization::Initialize, so that nothing is read
        // again from the temporary folder.
        engine::Resources::SetContentRoot(TINDLEBY_CONTENT_DIR);
        engine::Localization::Initialize();
        EngineFixture::TearDown();
    }
    std::unique_ptr<testing_support::TempDir> content;
};

TEST_F(TranslatorTest, GetTranslatesAndFormatsInTheCurrentCulture) {
    EXPECT_EQ(Translator::Get("Hello"), "Hello");
    EXPECT_EQ(Translator::Get("Price", {"Cola", 12500}), "Cola costs 12,500 coins");
    engine::CultureInfo::SetCurrent(*engine::CultureInfo::Get("de-DE"));
    // The same template and arguments as above: only the current culture turns the group separator
    // from a comma into a dot.
    EXPECT_EQ(Translator::Get("Price", {"Cola", 12500}), "Cola costs 12.500 coins");
    EXPECT_EQ(Translator::Get("Rate", {1.5}), "Bonus 1,5");
}

TEST_F(TranslatorTest, EmptyAndMissingTextsPassThrough) {
    EXPECT_EQ(Translator::Get("Blank", {1}), "") << "an empty text is not formatted";
    EXPECT_EQ(Translator::Get("Missing"), "Missing") << "a missing key gives what the localisation gives";
    EXPECT_EQ(Translator::Get("Hello", {1, 2}), "Hello") << "extra arguments are ignored";
}

} // namespace
} // namespace Utils
