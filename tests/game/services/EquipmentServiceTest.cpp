/*
 * Checks how EquipmentService turns the saved pieces into an owned list, one slot per body part,
 * and the bonuses that worn pieces give. The service and SaveManager are static, so a test first
 * puts the save or the game data in place and then calls Initialize, which reads the save and
 * fills the slots. Changes made directly to a piece reach the slots by way of Save and another
 * Initialize. Add stores the list before it tells its listeners, and reward keys are split by a
 * parser that needs none of this state.
 */
#include "game/services/EquipmentService.h"

#include "engine/core/Log.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/GradeInfo.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "game/services/InventoryFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Dataset::EquipmentGrade;
using Dataset::EquipmentPart;

class EquipmentServiceTest : public testing_support::InventoryFixture {};

TEST_F(EquipmentServiceTest, InitializeFillsTheSlotsFromTheWornPieces) {
    // Four pieces cover the cases: two worn hats compete for the Head slot, the apron is owned but
    // not worn, and gone99 has no row in the game data.
    SaveManager::SetString(Const::Save::Equipments,
                           R"({"datas":[)"
                           R"({"key":"hat01","level":4,"upgradeCount":1,"isEquipped":true,"grade":2},)"
                           R"({"key":"apron01","level":2,"upgradeCount":0,"isEquipped":false,"grade":0},)"
                           R"({"key":"hat01","level":1,"upgradeCount":0,"isEquipped":true,"grade":0},)"
                           R"({"key":"gone99","level":1,"upgradeCount":0,"isEquipped":true,"grade":0}]})");
    engine::LogCapture capture;
    EquipmentService::Initialize();

    // Every stored piece is kept, one whose row is gone too (it just fills no slot).
    const EquipmentService::PieceList& pieces = EquipmentService::EquipmentList();
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0]->level, 4);
    ASSERT_NE(pieces[0]->GradeInfo(), nullptr);
    // The grade step is looked up by grade name and merge count: stored grade 2 is Rare and
    // upgradeCount is 1, which gives "Rare_1".
    EXPECT_EQ(pieces[0]->GradeInfo()->key, "Rare_1");
    EXPECT_EQ(pieces[3]->Info(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "gone99 is not exist in"));

    // All three parts are always there; a later worn piece of a part takes its slot.
    const EquipmentService::PartSlots& slots = EquipmentService::StateByPart();
    ASSERT_EQ(slots.size(), 3u);
    // Compares pointers: the slot shares the object in the list. The first hat was stored as worn
    // too, but it loses the slot to the later one.
    EXPECT_EQ(slots.at(EquipmentPart::Head), pieces[2]);
    EXPECT_EQ(slots.at(EquipmentPart::Body), nullptr);
    EXPECT_EQ(slots.at(EquipmentPart::Tool), nullptr);
    EXPECT_TRUE(EquipmentService::IsMine(*pieces[1]));
    // Ownership goes by identity, so a copy with equal fields is not one of the player's pieces.
    EXPECT_FALSE(EquipmentService::IsMine(EquipmentState(*pieces[1])));
}

TEST_F(EquipmentServiceTest, AddAppendsStoresThenTellsTheListeners) {
    EquipmentService::Initialize();
    std::string storedWhenTold;
    // Reads the save while the notification is running, so the captured text shows what was
    // already stored when listeners were told.
    EquipmentService::OnAddedEquipment().Add([&] { storedWhenTold = SaveManager::GetString(Const::Save::Equipments); });

    const std::shared_ptr<EquipmentState> piece = EquipmentService::Add("apron01", EquipmentGrade::Rare, 2);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->Info(), Dataset::EquipmentInfoGameData::Get("apron01"));
    // A granted piece starts at level 1 and unworn, and its grade is written as a number, 2 for
    // Rare.
    EXPECT_EQ(storedWhenTold,
              R"({"datas":[{"key":"apron01","level":1,"upgradeCount":2,"isEquipped":false,"grade":2}]})");

    // What a grant cannot build is refused before anything changes.
    storedWhenTold.clear();
    // The same key and grade were accepted above with merge count 2, so it is the count of 3 that
    // is refused here. The next call is refused for its unknown key. Both give null and leave the
    // listener's text empty.
    EXPECT_EQ(EquipmentService::Add("apron01", EquipmentGrade::Rare, 3), nullptr);
    EXPECT_EQ(EquipmentService::Add("cap99", EquipmentGrade::Common, 0), nullptr);
    EXPECT_TRUE(storedWhenTold.empty());
    EXPECT_EQ(EquipmentService::EquipmentList().size(), 1u);
}

// The equipment-upgrade triggers ask whether some owned piece stands at a grade and merge count.
TEST_F(EquipmentServiceTest, TheProgressBusSeesTheOwnedPieces) {
    EquipmentService::Initialize();
    EXPECT_FALSE(Observer::IsActive(ObserveType::UpgradeEquipment, {"Rare", "2"}));
    ASSERT_NE(EquipmentService::Add("hat01", EquipmentGrade::Rare, 2), nullptr);
    // The parameters are text: grade name, then merge count. The count must match exactly, so a
    // piece at 2 does not satisfy a question about 1.
    EXPECT_TRUE(Observer::IsActive(ObserveType::UpgradeEquipment, {"Rare", "2"}));
    EXPECT_FALSE(Observer::IsActive(ObserveType::UpgradeEquipment, {"Rare", "1"}));
}

TEST_F(EquipmentServiceTest, RewardKeysSplitIntoKeyGradeAndMergeCount) {
    struct Case {
        const char* rewardKey;
        bool parses;
        const char* key;
        EquipmentGrade grade;
        std::int32_t upgradeCount;
    };
    // The parts are separated by '_': key, grade name, then an optional merge count. A count that
    // is no number or does not fit becomes 0 instead of failing the key, and anything after it is
    // ignored, so K_Rare_2_9 gives 2. The grade name must match exactly, in case and without
    // spaces, and an empty key is refused. In the rows that do not parse, the last three fields
    // are fillers and are not compared.
    const Case cases[] = {
        {"K_Rare", true, "K", EquipmentGrade::Rare, 0},
        {"K_Rare_2", true, "K", EquipmentGrade::Rare, 2},
        {"K_Rare_x", true, "K", EquipmentGrade::Rare, 0},
        {"K_Legend_12", true, "K", EquipmentGrade::Legend, 12},
        {"K_Rare_2_9", true, "K", EquipmentGrade::Rare, 2},
        {"K_Rare_99999999999", true, "K", EquipmentGrade::Rare, 0}, // out of int range: no count
        {"K", false, "", EquipmentGrade::Common, 0},
        {"K_", false, "", EquipmentGrade::Common, 0},
        {"K_RARE", false, "", EquipmentGrade::Common, 0},
        {"K_ Rare", false, "", EquipmentGrade::Common, 0},
        {"_Rare", false, "", EquipmentGrade::Common, 0},
        {"", false, "", EquipmentGrade::Common, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewardKey);
        const std::optional<EquipmentService::RewardKey> parsed = EquipmentService::ParseRewardKey(c.rewardKey);
        ASSERT_EQ(parsed.has_value(), c.parses);
        if (parsed) {
            EXPECT_EQ(parsed->key, c.key);
            EXPECT_EQ(parsed->grade, c.grade);
            EXPECT_EQ(parsed->upgradeCount, c.upgradeCount);
        }
    }
}

// The grade is the lowest one at which a piece gets this ability: a Rare piece also has its Common
// abilities, but a Common piece lacks the Uncommon ones.
Dataset::EquipmentAbilityData Ability(EquipmentGrade grade, Dataset::AbilityType type, float value) {
    Dataset::EquipmentAbilityData ability;
    ability.gradeType = grade;
    ability.abilityType = type;
    ability.value = value;
    return ability;
}

// What the stat formulas read of the worn pieces: their summed earnings bonus, and their abilities grouped by
// type. Pieces that are not worn, and abilities above a piece's grade, count for nothing.
TEST_F(EquipmentServiceTest, TheWornPiecesGiveTheirRatesAndGroupedAbilities) {
    using Dataset::AbilityType;
    Dataset::EquipmentInfoGameData hat;
    hat.key = "hat01";
    hat.partType = EquipmentPart::Head;
    hat.abilityDatas = {Ability(EquipmentGrade::Common, AbilityType::PERFECT_COOK_CHANCE_ALL, 0.1f),
                        Ability(EquipmentGrade::Rare, AbilityType::INCREASE_PAYMENT, 0.3f),
                        Ability(EquipmentGrade::Common, AbilityType::DECREASE_UPGRADE_PRICE_PRODUCT, 0.05f)};
    Dataset::EquipmentInfoGameData apron;
    apron.key = "apron01";
    apron.partType = EquipmentPart::Body;
    apron.abilityDatas = {Ability(EquipmentGrade::Common, AbilityType::PERFECT_COOK_CHANCE_ALL, 0.05f),
                          Ability(EquipmentGrade::Uncommon, AbilityType::IMMEDIATELY_COOK_CHANCE_ALL, 0.2f)};
    Dataset::EquipmentInfoGameData tool;
    tool.key = "tool01";
    tool.partType = EquipmentPart::Tool;
    tool.abilityDatas = {Ability(EquipmentGrade::Common, AbilityType::INCREASE_PAYMENT, 0.1f)};
    Dataset::EquipmentInfoGameData::LoadData({hat, apron, tool});
    // Only Common and Rare get a row, each with the single step "_0". Pieces in this test are
    // therefore granted with merge count 0, and a Legend piece finds no step.
    std::vector<Dataset::GradeGroupInfoGameData> grades(2);
    grades[0].key = EquipmentGrade::Common;
    grades[1].key = EquipmentGrade::Rare;
    for (auto& grade : grades) {
        Dataset::GradeInfo step;
        step.key = std::string(engine::EnumToName(grade.key)) + "_0";
        step.maxLevel = 10;
        step.baseIncreaseValue = grade.key == EquipmentGrade::Rare ? 20.0f : 10.0f;
        step.upgradeValues = {grade.key == EquipmentGrade::Rare ? 2.0f : 1.0f, 0};
        grade.gradeInfos = {step};
    }
    Dataset::GradeGroupInfoGameData::LoadData(grades);
    EquipmentService::Initialize();
    // With nothing worn the rate is 0 and the ability list is empty; neither call needs a filled
    // slot.
    EXPECT_FLOAT_EQ(EquipmentService::GetTotalIncreaseRate(), 0.0f);
    EXPECT_TRUE(EquipmentService::GetGroupedAbilityDataList().empty());

    auto wornHat = EquipmentService::Add("hat01", EquipmentGrade::Rare, 0);
    auto wornApron = EquipmentService::Add("apron01", EquipmentGrade::Common, 0);
    // The tool and the second hat stay unworn as a control. If the tool counted, the payment
    // ability would come to 0.3 + 0.1 = 0.4 and the total rate to 0.34 + 0.1 = 0.44.
    ASSERT_NE(EquipmentService::Add("tool01", EquipmentGrade::Common, 0), nullptr);
    ASSERT_NE(EquipmentService::Add("hat01", EquipmentGrade::Common, 0), nullptr);
    ASSERT_NE(wornHat, nullptr);
    ASSERT_NE(wornApron, nullptr);
    wornHat->level = 3;
    wornHat->isEquipped = true;
    wornApron->isEquipped = true;
    // The edits above were made on the pieces themselves, so they must be saved before Initialize
    // reads the store again. In the reverse order the slots would be filled from a save in which
    // nothing is worn.
    EquipmentService::Save();
    EquipmentService::Initialize();

    // (20 + 2 x 2) % of the Rare hat at level 3, 10 % of the Common apron at level 1.
    EXPECT_FLOAT_EQ(EquipmentService::StateByPart().at(EquipmentPart::Head)->GetPriceIncreaseRate(), 0.24f);
    // The rates of the worn pieces are added, not multiplied: 0.24 + 0.10 = 0.34.
    EXPECT_FLOAT_EQ(EquipmentService::GetTotalIncreaseRate(), 0.34f);

    struct Expected {
        AbilityType type;
        EquipmentGrade grade;
        float value;
    };
    // First appearance (head first) is perfect make, payment, discount; ordered by grade the Rare one goes last.
    // The apron's Uncommon ability is beyond its Common grade, and the tool is not worn.
    const std::vector<Expected> expected{
        {AbilityType::PERFECT_COOK_CHANCE_ALL, EquipmentGrade::Common, 0.15f},
        {AbilityType::DECREASE_UPGRADE_PRICE_PRODUCT, EquipmentGrade::Common, 0.05f},
        {AbilityType::INCREASE_PAYMENT, EquipmentGrade::Rare, 0.3f},
    };
    // Abilities of one type merge into one entry: 0.1 from the hat and 0.05 from the apron make
    // 0.15. The two Common entries keep their order of first appearance, so sorting by grade must
    // not reorder equals.
    const std::vector<Dataset::EquipmentAbilityData> grouped = EquipmentService::GetGroupedAbilityDataList();
    // Stops the test on a mismatch, because the loop indexes grouped by the expected size.
    ASSERT_EQ(grouped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grouped[i].abilityType, expected[i].type);
        EXPECT_EQ(grouped[i].gradeType, expected[i].grade);
        EXPECT_FLOAT_EQ(grouped[i].value, expected[i].value);
    }
    EXPECT_EQ(wornApron->GetAvailableAbilityDatas().size(), 1u);
    // A piece whose key has no data row gives an empty list instead of failing, which matters
    // because Initialize keeps such pieces.
    EXPECT_TRUE(EquipmentState("gone99", EquipmentGrade::Common).GetAvailableAbilityDatas().empty());
    EXPECT_FLOAT_EQ(EquipmentState("hat01", EquipmentGrade::Legend).GetPriceIncreaseRate(), 0.0f)
        << "no grade step, no bonus";
}

} // namespace
