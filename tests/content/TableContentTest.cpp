/*
 * Loads the shipped tables and the English texts once for the whole suite, and every test then
 * only reads them. The tests follow keys from row to row, and hand the checks that many rows share
 * (texts, coin amounts, rewards) to static helpers that take the place of the row as a label for
 * the message. If loading fails, each test stops in SetUp instead of running on half-filled
 * tables. Most checks are not fatal, so one run lists many mistakes; ASSERT is kept mainly for
 * values that later lines depend on.
 */
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Localization.h"
#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/ClientDataLoader.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/RewardData.h"
#include "foundation/data/ShopManagementItemInfoGameData.h"
#include "foundation/data/ShopUpgradeInfoGameData.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/data/UniformInfoGameData.h"
#include "foundation/util/CalculationUtil.h"
#include "foundation/util/DataUtil.h"
#include "game/services/CoolTimeChecker.h"
#include "game/services/EquipmentService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// Walks every shipped table and checks each key one table names in another, so a typo in content fails here with
// the table, the row and the key rather than as a missing row in play.
namespace Dataset {
namespace {

// Derives from the plain test class and not the game fixture, as the tables need no stage or
// scene. Nothing is reset between tests, so a test must leave the tables and texts as it found
// them.
class TableContentTest : public ::testing::Test {
protected:
    // Once for the suite: every static at its default, then the shipped texts and tables.
    static void SetUpTestSuite() {
        engine::Engine::Shutdown();
        engine::Localization::Initialize();
        // Opened only after the shutdown and the localisation setup, so the errors counted come
        // from loading the tables and nothing earlier.
        engine::LogCapture capture;
        loaded = Table::TableContainer::This().Initialize();
        loadErrors = capture.Count(engine::LogLevel::Error);

        // Begins as an empty object, so if the asset is missing, lookups find nothing and each key
        // is reported, where a null value would make some of them throw.
        localization = nlohmann::json::object();
        if (const auto asset = engine::Resources::Load<engine::TextAsset>("Localization/English")) {
            // The false turns off exceptions: text that is not JSON gives a discarded value, which
            // ExpectLocalized recognises because it is not an object.
            localization = nlohmann::json::parse(asset->text, nullptr, false);
        }
    }
    // Shuts the engine down again so the loaded tables do not carry over into suites that run
    // later in the same process.
    static void TearDownTestSuite() { engine::Engine::Shutdown(); }

    // Runs before each test, and its failure skips the body, so every test then fails with this
    // one reason.
    void SetUp() override { ASSERT_TRUE(loaded) << "the shipped tables do not load; see the log"; }

    static void ExpectLocalized(const std::string& key, const std::string& where) {
        EXPECT_FALSE(key.empty()) << where << ": no localisation key";
        // The order matters. The object check comes first because the others need an object, and
        // contains comes before the brackets because on a JSON object that can change, the
        // brackets would add a null entry for a missing key.
        EXPECT_TRUE(localization.is_object() && localization.contains(key) && localization[key].is_string())
            << where << ": '" << key << "' is not in Localization/English";
    }

    // A coin text must read back, and in the form the game writes it, so the sheet shows what the player sees.
    static void ExpectCoinText(const std::string& text, const std::string& where) {
        // The invariant culture is used for reading and writing alike, so the result does not
        // depend on the machine's number format.
        const std::optional<double> value = Utils::DataUtil::TryToCoinValue(text, engine::CultureInfo::Invariant());
        // Guards the dereference below. A fatal failure here leaves only this helper, and the
        // calling test goes on to its next row.
        ASSERT_TRUE(value) << where << ": '" << text << "' is not a coin amount";
        EXPECT_EQ(Utils::DataUtil::ToCoinString(*value, engine::CultureInfo::Invariant()), text)
            << where << ": not the form the game writes";
    }

    // What a reward names must exist, so the grant succeeds; the shipped content also gives every item it grants
    // an item row, though the inventory counts items without one.
    static void ExpectGrantable(const RewardData& reward, const std::string& where) {
        // Every check below fails with the place, the reward key and its type in the message, so
        // the checks need no text of their own.
        SCOPED_TRACE(where + ": " + reward.key + " (" + std::string(engine::EnumToName(reward.type)) + ")");
        // Each case returns, so the code after the switch is reached only by a type that has no
        // case. A type added to the enum fails there until it is given a check.
        switch (reward.type) {
            case RewardType::Currency:
                EXPECT_TRUE(CurrencyInfoGameData::HasValue(reward.key));
                // Zero is allowed; only a negative amount fails.
                EXPECT_GE(reward.amount, 0);
                return;
            case RewardType::Item:
                EXPECT_TRUE(ItemInfoGameData::HasValue(reward.key));
                EXPECT_GE(reward.amount, 0);
                return;
            // The key of an equipment reward packs the piece, its grade and its upgrade count into
            // one text. It has to be taken apart first, and then the equipment service is asked
            // whether it would accept such a piece.
            case RewardType::Equipment: {
                const std::optional<EquipmentService::RewardKey> piece = EquipmentService::ParseRewardKey(reward.key);
                ASSERT_TRUE(piece);
                EXPECT_TRUE(EquipmentService::CanAdd(piece->key, piece->grade, piece->upgradeCount));
                return;
            }
            case RewardType::Customer:
                EXPECT_TRUE(SpecialCustomerInfoGameData::HasValue(reward.key));
                return;
            case RewardType::Uniform:
                EXPECT_TRUE(UniformInfoGameData::HasValue(reward.key));
                return;
        }
        ADD_FAILURE() << "a reward type the inventory does not grant";
    }

    // Static because the suite setup fills these before any test object exists. The starting value
    // false means that the tests fail, and do not pass by accident, if loading never got as far as
    // setting it.
    static inline bool loaded = false;
    static inline std::size_t loadErrors = 0;
    static inline nlohmann::json localization;
};

// The count of errors says only that something went wrong. Reading each file again on its own
// shows which one is missing or has no array to read.
TEST_F(TableContentTest, EveryTableFileLoadsCleanly) {
    EXPECT_EQ(loadErrors, 0u);
    for (const Table::TableContainer::ClientDataFile& file : Table::TableContainer::ClientDataFiles()) {
        SCOPED_TRACE(file.fileName);
        const auto asset =
            engine::Resources::Load<engine::TextAsset>(Table::ClientDataLoader::ResourcePath(file.fileName));
        // Fatal, as the text is read through the pointer on the next line.
        ASSERT_NE(asset, nullptr);
        EXPECT_NO_THROW(Table::ClientDataLoader::FirstArray(asset->text, file.fileName));
    }
    EXPECT_NE(localization.size(), 0u) << "Localization/English is missing or not a JSON object";
}

// The order of the rows is the order of play, so the checks compare neighbours as well as single
// rows. Each chapter is then asked for its stages, which tests the link from the other side.
TEST_F(TableContentTest, StagesRunInPlayOrderSevenToAChapter) {
    const std::vector<StageInfoGameData>& stages = StageInfoGameData::All();
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.front().key, "STAGE001001");
    for (std::size_t i = 0; i < stages.size(); ++i) {
        SCOPED_TRACE(stages[i].key);
        // "STAGE" takes 5 of the 11 characters and leaves 6, as in "STAGE001001".
        EXPECT_EQ(stages[i].key.size(), 11u);
        EXPECT_TRUE(stages[i].key.starts_with("STAGE"));
        ASSERT_TRUE(StageInfoGameData::GetOrder(stages[i].key));
        // Stage numbers count from 1 up to and including StagesPerChapter, so 0 is as wrong as one
        // too many.
        EXPECT_GE(stages[i].GetStageNumber(), 1);
        EXPECT_LE(stages[i].GetStageNumber(), StageInfoGameData::StagesPerChapter);
        // The last row has no neighbour to compare with. With three rows the first must lead to
        // the second and the second to the third, so a gap or a swapped pair breaks the chain.
        if (i + 1 < stages.size()) {
            EXPECT_EQ(stages[i].GetNextStageKey(), stages[i + 1].key);
        }
        EXPECT_NE(stages[i].GetChapterInfo(), nullptr);
    }
    for (const ChapterInfoGameData& chapter : ChapterInfoGameData::All()) {
        SCOPED_TRACE(chapter.key);
        for (const StageInfoGameData* stage : chapter.GetStageDatas()) {
            // A null in the list stands for a stage that the chapter expects but the table lacks.
            EXPECT_NE(stage, nullptr);
        }
    }

    // The constant is stored as free text, so only this lookup ties it to a real stage row.
    const std::string lastPlayable = ConstInfoGameData::GetText(ConstInfoKey::LastPlayableStageKey);
    EXPECT_TRUE(StageInfoGameData::HasValue(lastPlayable)) << "LAST_PLAYABLE_STAGE_KEY " << lastPlayable;
}

TEST_F(TableContentTest, StageProductsAreKnownPricedAndStartable) {
    for (const StageInfoGameData& stage : StageInfoGameData::All()) {
        SCOPED_TRACE(stage.key);
        // Fatal because the first product is read at the end of the round.
        ASSERT_FALSE(stage.productDatas.empty());
        EXPECT_GT(stage.completeUpgradeValue, 0);
        // Made anew for each stage: a product may appear in many stages, but only once in each.
        std::set<std::string> keys;
        for (const StageProductData& product : stage.productDatas) {
            const std::string where = stage.key + " product " + product.key;
            EXPECT_TRUE(ProductInfoGameData::HasValue(product.key)) << where;
            EXPECT_TRUE(keys.insert(product.key).second) << where << ": twice in the stage";
            EXPECT_GT(product.baseRequireTime, 0.0f) << where;
            EXPECT_GT(product.weight, 0) << where;
            ASSERT_GE(product.upgradeValues.size(), 2u) << where;
            // Equal neighbours and an empty list count as sorted: 2, 2, 4 passes and 4, 2 fails.
            EXPECT_TRUE(std::is_sorted(product.additionalStationGrades.begin(), product.additionalStationGrades.end()))
                << where;
            ExpectCoinText(product.unlockPrice, where + " unlockPrice");
            ExpectCoinText(product.basePrice, where + " basePrice");
            ExpectCoinText(product.baseLevelUpPrice, where + " baseLevelUpPrice");
            // Prices stay finite up to the level that completes the stage.
            EXPECT_LT(Utils::CalculationUtil::GetProductLevelUpPrice(product, stage.completeUpgradeValue),
                      Utils::DataUtil::MaxCoinValue())
                << where;
        }
        // Every stage entry starts the balance at 1 coin: the first station must open with it.
        EXPECT_LE(stage.productDatas.front().UnlockPrice(), 1.0);
    }
}

// Sorts the upgrades into three groups by type. Those bound to a product must name one of this
// stage's products, those that raise all prices or employee speed must name nothing, and the rest
// must name something to unlock. The first two groups also need values.
TEST_F(TableContentTest, StageUpgradesNameTheirProductsAndHaveRows) {
    constexpr auto ProductBound = [](ShopUpgradeType type) {
        return type == ShopUpgradeType::IncreaseProductPrice || type == ShopUpgradeType::DecreaseProductionTime;
    };
    // Includes both product-bound types, so ProductBound is a part of this group and not a
    // separate one.
    constexpr auto HasRate = [](ShopUpgradeType type) {
        return type == ShopUpgradeType::IncreaseProductPrice || type == ShopUpgradeType::DecreaseProductionTime ||
               type == ShopUpgradeType::IncreaseAllProductPrice || type == ShopUpgradeType::IncreaseEmployeeSpeed;
    };
    for (const StageInfoGameData& stage : StageInfoGameData::All()) {
        for (std::size_t i = 0; i < stage.upgradeDatas.size(); ++i) {
            const StageUpgradeData& upgrade = stage.upgradeDatas[i];
            const std::string where = stage.key + " upgradeDatas[" + std::to_string(i) + "]";
            EXPECT_NE(ShopUpgradeInfoGameData::Get(upgrade.type), nullptr) << where;
            ExpectCoinText(upgrade.priceText, where + " priceText");
            // Must be tested before HasRate, which is true for these types too and would demand an
            // empty key from them.
            if (ProductBound(upgrade.type)) {
                bool onStage = false;
                for (const StageProductData& product : stage.productDatas) {
                    // Once true, the flag stays true for the remaining products.
                    onStage = onStage || product.key == upgrade.customKey;
                }
                EXPECT_TRUE(onStage) << where << ": product '" << upgrade.customKey << "' is not on the stage";
            } else if (HasRate(upgrade.type)) {
                EXPECT_TRUE(upgrade.customKey.empty()) << where;
            } else {
                EXPECT_FALSE(upgrade.customKey.empty()) << where << ": names no employee or table to unlock";
            }
            // A separate test and not part of the chain above, so that product-bound upgrades,
            // which took the first branch, are also checked for values.
            if (HasRate(upgrade.type)) {
                EXPECT_FALSE(upgrade.values.empty()) << where;
            }
            // Looks the row up by its content and expects its own position back. If rows 1 and 4
            // were equal, the lookup for row 4 would give 1 and fail here, so no upgrade can be
            // mistaken for an earlier one.
            EXPECT_EQ(stage.GetUpgradeIndex(upgrade), static_cast<int>(i)) << where << ": an equal row comes first";
        }
    }
}

TEST_F(TableContentTest, StageRewardsAndOrderCountsResolve) {
    for (const StageInfoGameData& stage : StageInfoGameData::All()) {
        SCOPED_TRACE(stage.key);
        EXPECT_FALSE(stage.customerKeys.empty());
        ASSERT_FALSE(stage.productOrderCountWeights.empty());
        // Starts at 1 because the weight at index 0 belongs to an order of one, which has no
        // additional count. Three weights lead to lookups for 1 and 2, reported as order counts 2
        // and 3.
        for (std::size_t n = 1; n < stage.productOrderCountWeights.size(); ++n) {
            EXPECT_TRUE(ConstInfoGameData::HasValue(ConstInfoKey::ProductOrderAdditionalCountRate(static_cast<int>(n))))
                << "order count " << n + 1;
        }
        EXPECT_FALSE(stage.rewardDatas.empty());
        for (const RewardData& reward : stage.rewardDatas) {
            ExpectGrantable(reward, stage.key + " rewardDatas");
        }
    }
}

// Covers fixed keys and keys put together from a job name. Presence is checked first, then the few
// values that must lie in a certain range.
TEST_F(TableContentTest, EveryConstantTheGameReadsIsPresent) {
    for (const std::string_view key : ConstInfoKey::FixedKeys) {
        EXPECT_TRUE(ConstInfoGameData::HasValue(key)) << key;
    }
    // These keys are built from each job name, so a new job needs its own constant in the table.
    for (const std::string_view job : ConstInfoKey::EmployeeJobTypeNames) {
        EXPECT_TRUE(ConstInfoGameData::HasValue(ConstInfoKey::EmployeeCharacterNumber(job))) << job;
    }
    EXPECT_GT(ConstInfoGameData::GetValue(ConstInfoKey::UpgradeStationAddGrade), 0.0f);
    EXPECT_GT(ConstInfoGameData::GetValue(ConstInfoKey::PromotionTime), 0.0f);
    // Equal times pass; only a minimum above the maximum fails.
    EXPECT_LE(ConstInfoGameData::GetValue(ConstInfoKey::OfflineRevenueMinTime),
              ConstInfoGameData::GetValue(ConstInfoKey::OfflineRevenueMaxTime));
}

// Goes through the enums and not through the tables, since a missing row could not be found by
// walking the rows. A new member fails until its row is added.
TEST_F(TableContentTest, EnumerationTablesCoverEveryMember) {
    for (const auto& entry : engine::EnumEntries<ShopUpgradeType>()) {
        EXPECT_NE(ShopUpgradeInfoGameData::Get(entry.value), nullptr) << entry.name;
    }
    for (const auto& entry : engine::EnumEntries<AbilityType>()) {
        EXPECT_NE(AbilityInfoGameData::Get(entry.value), nullptr) << entry.name;
    }
    for (const SpecialCustomerInfoGameData& customer : SpecialCustomerInfoGameData::All()) {
        // The ability row is also what the description test at the end reads for each customer.
        EXPECT_NE(customer.AbilityInfo(), nullptr) << customer.key;
        EXPECT_FALSE(customer.characterKey.empty()) << customer.key;
    }
}

TEST_F(TableContentTest, ItemsCurrenciesAndChaptersResolve) {
    EXPECT_TRUE(CurrencyInfoGameData::HasValue("coin"));
    EXPECT_TRUE(CurrencyInfoGameData::HasValue("gem"));
    // These three rows are asked for by name, because the loops over the tables would not notice
    // that one of them is gone.
    EXPECT_TRUE(ShopManagementItemInfoGameData::HasValue("immediateEarnCoin"));
    for (const ShopManagementItemInfoGameData& item : ShopManagementItemInfoGameData::All()) {
        EXPECT_TRUE(ItemInfoGameData::HasValue(item.key)) << item.key << ": the item cell shows the item row";
        // Using a timed item sets the buff timer named by its key.
        if (item.HasTimer()) {
            EXPECT_TRUE(CoolTimeChecker::ParseType(item.key)) << item.key << ": names no buff timer";
        }
    }
    for (const ChapterInfoGameData& chapter : ChapterInfoGameData::All()) {
        SCOPED_TRACE(chapter.key);
        EXPECT_GT(chapter.GetIndex(), 0);
        // The music is an enum value, so the prefix of its name is what tells a tune from a sound
        // effect.
        EXPECT_TRUE(engine::EnumToName(chapter.bgmName).starts_with("BGM_")) << "a chapter plays music, not an effect";
        // One '#' and six digits make 7 characters. Fatal because the first character is read by
        // index next.
        ASSERT_EQ(chapter.dotColorCode.size(), 7u);
        EXPECT_EQ(chapter.dotColorCode[0], '#');
        // The search starts at 1 to pass over the '#'. "#12AB9f" has no other character and gives
        // npos, while "#12G000" gives 3, the position of the G.
        EXPECT_EQ(chapter.dotColorCode.find_first_not_of("0123456789abcdefABCDEF", 1), std::string::npos);
    }
}

// Each label joins the table's name and the row's key, so a missing text can be traced back to its
// row. Several keys of one row share a label, and the missing key in the message tells them apart.
TEST_F(TableContentTest, EveryLocalisationKeyHasEnglishText) {
    for (const CurrencyInfoGameData& row : CurrencyInfoGameData::All()) {
        ExpectLocalized(row.nameKey, "currencyInfo " + row.key);
        ExpectLocalized(row.descriptionKey, "currencyInfo " + row.key);
    }
    for (const ItemInfoGameData& row : ItemInfoGameData::All()) {
        ExpectLocalized(row.nameKey, "itemInfo " + row.key);
        ExpectLocalized(row.descriptionKey, "itemInfo " + row.key);
    }
    for (const ProductInfoGameData& row : ProductInfoGameData::All()) {
        ExpectLocalized(row.nameKey, "productInfo " + row.key);
    }
    for (const ChapterInfoGameData& row : ChapterInfoGameData::All()) {
        ExpectLocalized(row.nameKey, "chapterInfo " + row.key);
    }
    for (const StageInfoGameData& row : StageInfoGameData::All()) {
        ExpectLocalized(row.nameKey, "stageInfo " + row.key);
        ExpectLocalized(row.reviewerNameKey, "stageInfo " + row.key);
        ExpectLocalized(row.reviewerTextKey, "stageInfo " + row.key);
    }
    for (const ShopUpgradeInfoGameData& row : ShopUpgradeInfoGameData::All()) {
        // GetKey is used for the label because the key of these rows is an enum value and not
        // text.
        ExpectLocalized(row.nameKey, "shopUpgradeInfo " + row.GetKey());
        ExpectLocalized(row.descriptionKey, "shopUpgradeInfo " + row.GetKey());
    }
    for (const AbilityInfoGameData& row : AbilityInfoGameData::All()) {
        ExpectLocalized(row.descriptionKey, "abilityInfo " + row.GetKey());
    }
    for (const SpecialCustomerInfoGameData& row : SpecialCustomerInfoGameData::All()) {
        ExpectLocalized(row.nameKey, "specialCustomerInfo " + row.key);
        ExpectLocalized(row.lockedTextKey, "specialCustomerInfo " + row.key);
        ExpectLocalized(row.unlockedTextKey, "specialCustomerInfo " + row.key);
    }
}

TEST_F(TableContentTest, OnlyFilledDescriptionsHavePlaceholders) {
    // Descriptions of the other kinds come back with their placeholders unfilled, so they must have none.
    for (const ShopUpgradeInfoGameData& row : ShopUpgradeInfoGameData::All()) {
        // Employee speed is not among these even though its upgrades carry values, so its
        // description must not have a placeholder.
        const bool filled = row.key == ShopUpgradeType::IncreaseProductPrice ||
                            row.key == ShopUpgradeType::DecreaseProductionTime ||
                            row.key == ShopUpgradeType::IncreaseAllProductPrice;
        // A key without text gives an empty string and passes here;
        // EveryLocalisationKeyHasEnglishText reports it.
        const std::string text = localization.value(row.descriptionKey, std::string());
        if (!filled) {
            EXPECT_EQ(text.find('{'), std::string::npos) << row.GetKey() << ": " << text;
        }
    }
}

// Runs the real formatting with the values of each stage upgrade and each special customer. An
// opening brace left in the result means that a placeholder found no value.
TEST_F(TableContentTest, ShownDescriptionsHaveEveryPlaceholderFilled) {
    engine::LogCapture capture;
    for (const StageInfoGameData& stage : StageInfoGameData::All()) {
        for (const StageUpgradeData& upgrade : stage.upgradeDatas) {
            const std::string text = ShopUpgradeInfoGameData::Get(upgrade.type)->GetDescription(upgrade);
            EXPECT_EQ(text.find('{'), std::string::npos) << stage.key << ": " << text;
        }
    }
    for (const SpecialCustomerInfoGameData& customer : SpecialCustomerInfoGameData::All()) {
        const std::string text = customer.AbilityInfo()->GetDescription(customer.abilityValue);
        EXPECT_EQ(text.find('{'), std::string::npos) << customer.key << ": " << text;
    }
    // The capture spans both loops, so a warning or error from any description fails the test even
    // when its text looks complete.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error), 0u);
}

} // namespace
} // namespace Dataset
