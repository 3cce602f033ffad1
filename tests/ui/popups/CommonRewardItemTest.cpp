/*
 * Binds one reward cell, copied from its prefab, to rewards of different types and checks which
 * parts and sprites it shows and what a tap opens. The fixture replaces the equipment and uniform
 * tables and adds matching sprites, so the expected sprite names follow from the constants below.
 * The cell is bound again and again within a test, so parts left on by the previous reward would
 * be noticed. A tap leads from the cell to the common popup, which is then looked up through the
 * manager.
 */
#include "ui/popups/CommonRewardItem.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/TableContainer.h"
#include "ui/framework/ScreenFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonPopup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Dataset::RewardData;
using Dataset::RewardType;

// The part type "Head" and the concept "Chef" of hat01 are what the expected names "Part_Head" and
// "Chef_Head_Icon" are made from, so a change here must be followed in the tests and in the sprite
// paths of SetUp.
constexpr const char* kEquipmentTable = R"([
  {"key": "hat01", "nameKey": "Equipment_hat01_Name", "descriptionKey": "Equipment_hat01_Desc", "partType": "Head",
   "concept": "Chef", "abilityDatas": []}
])";
constexpr const char* kUniformTable = R"([
  {"key": "uniform01", "nameKey": "Uniform_01_Name", "concept": "Basic"},
  {"key": "uniform02", "nameKey": "Uniform_02_Name", "concept": "Waiter"}
])";
// One description serves all three added sprites. It holds no name, and the tests expect each
// sprite to be called after its file, as in "Chef_Head_Icon".
constexpr const char* kSprite = R"({"width": 100, "height": 100})";

class CommonRewardItemTest : public testing_support::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The content has to be replaced before the tables are initialised below, otherwise they
        // would be read without the rows the tests bind. For the Waiter concept a head cover and a
        // body are added, which are the two names the uniform test looks for.
        UseContentCopyWith({{"Tables/json/equipmentInfo.json", kEquipmentTable},
                            {"Tables/json/uniformInfo.json", kUniformTable},
                            {"Sprites/Equipment/Icon/Chef_Head_Icon.sprite.json", kSprite},
                            {"Sprites/Equipment/UI/Waiter_Serve_Head_Cover.sprite.json", kSprite},
                            {"Sprites/Equipment/UI/Waiter_Serve_Body.sprite.json", kSprite}});
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
        auto original = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/UI/Common/CommonRewardItem");
        ASSERT_NE(original, nullptr);
        engine::GameObject* canvas = engine::GameObject::Find("UIManager");
        // The cell is placed under the "Popup" layer of the manager's canvas, so it sits in a real
        // UI hierarchy without any screen being opened.
        cellObject = engine::Instantiate(*original, canvas->GetTransform()->Find("Popup"));
        cell = cellObject->GetComponent<UI::CommonRewardItem>();
        ASSERT_NE(cell, nullptr);
    }
    // Returns null for an unknown path. Shown and SpriteOf use the result unchecked, so they must
    // be given paths that exist in the prefab.
    engine::GameObject* Part(const char* path) const {
        engine::Transform* found = cellObject->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }
    // Reads the object's own flag, so the answer does not depend on whether its parents are
    // active.
    bool Shown(const char* path) const { return Part(path)->ActiveSelf(); }
    std::string SpriteOf(const char* path) const {
        const auto& sprite = Part(path)->GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->name : "<none>";
    }

    engine::GameObject* cellObject = nullptr;
    UI::CommonRewardItem* cell = nullptr;
};

TEST_F(CommonRewardItemTest, EachRewardTypeShowsItsOwnParts) {
    struct TypeCase {
        RewardData reward;
        bool icon;
        bool amount;
        const char* amountText;
        bool equipment;
        bool uniform;
    };
    // The order matters a little: the customer case follows two cases with an amount, so it also
    // shows that the amount is switched off again.
    const TypeCase cases[] = {
        {{"gem", 30, RewardType::Currency}, true, true, "x30", false, false},
        {{"earnCoinDouble", 2, RewardType::Item}, true, true, "x2", false, false},
        {{"special001", 1, RewardType::Customer}, true, false, "", false, false},
        {{"hat01_Rare", 1, RewardType::Equipment}, false, false, "", true, false},
        {{"uniform02", 1, RewardType::Uniform}, false, false, "", false, true},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.reward.key);
        cell->Bind(c.reward);
        EXPECT_EQ(Shown(":iconImage"), c.icon);
        EXPECT_EQ(Shown(":amountText"), c.amount);
        // The text of a hidden amount is not compared, since it may still be that of an earlier
        // reward.
        if (c.amount) {
            EXPECT_EQ(Part(":amountText")->GetComponent<engine::Text>()->GetText(), c.amountText);
        }
        EXPECT_EQ(Shown(":equipmentGroup"), c.equipment);
        EXPECT_EQ(Shown(":uniformGroup"), c.uniform);
        EXPECT_EQ(cell->Reward().key, c.reward.key);
    }
}

TEST_F(CommonRewardItemTest, IconsComeFromTheRewardKind) {
    cell->Bind({"gem", 1, RewardType::Currency});
    EXPECT_EQ(SpriteOf(":iconImage"), "gem");
    cell->Bind({"immediateEarnCoin", 1, RewardType::Item});
    EXPECT_EQ(SpriteOf(":iconImage"), "immediateEarnCoin");
}

TEST_F(CommonRewardItemTest, EquipmentShowsItsGradeBackgroundPartAndIcon) {
    // The key is a table key followed by a grade: "hat01" finds the row with Head and Chef, and
    // "Rare" selects the grade background.
    cell->Bind({"hat01_Rare", 1, RewardType::Equipment});
    EXPECT_EQ(SpriteOf(":equipmentGroup/:gradeBackground"), "GradeBackground_Rare");
    EXPECT_EQ(SpriteOf(":equipmentGroup/:partIcon"), "Part_Head");
    EXPECT_EQ(SpriteOf(":equipmentGroup/:equipmentImage"), "Chef_Head_Icon");
    // With a third piece in the key the grade is still the middle one, so "hat01_Legend_3" gives
    // Legend and not "Legend_3" or "3".
    cell->Bind({"hat01_Legend_3", 1, RewardType::Equipment});
    EXPECT_EQ(SpriteOf(":equipmentGroup/:gradeBackground"), "GradeBackground_Legend") << "a merge count follows";
}

TEST_F(CommonRewardItemTest, UniformHeadFallsBackToTheHeadCover) {
    cell->Bind({"uniform02", 1, RewardType::Uniform});
    EXPECT_EQ(SpriteOf(":uniformGroup/:uniformHead"), "Waiter_Serve_Head_Cover");
    EXPECT_EQ(SpriteOf(":uniformGroup/:uniformBody"), "Waiter_Serve_Body");
}

TEST_F(CommonRewardItemTest, ATapOpensTheInfoOfACurrencyOrAnItemOnly) {
    auto* button = cellObject->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The types without an info popup come first, while the manager has no common popup at all.
    // After the gem tap one exists, and a null check could no longer tell that nothing was opened.
    cell->Bind({"special001", 1, RewardType::Customer});
    button->onClick.Invoke();
    EXPECT_EQ(manager->Get<UI::CommonPopup>(), nullptr) << "a customer reward has no info popup";
    cell->Bind({"uniform01", 1, RewardType::Uniform});
    button->onClick.Invoke();
    EXPECT_EQ(manager->Get<UI::CommonPopup>(), nullptr);
    cell->Bind({"gem", 5, RewardType::Currency});
    button->onClick.Invoke();
    UI::CommonPopup* popup = manager->GetActive<UI::CommonPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Model()->titleText, "Gems");
    cell->Bind({"earnCoinFiveRate", 1, RewardType::Item});
    button->onClick.Invoke();
    // The popup pointer is the one from the gem tap. The model is fetched anew, because the second
    // tap binds different content to the same popup.
    EXPECT_EQ(popup->Model()->titleText, "Five-fold Earnings");
}

} // namespace
