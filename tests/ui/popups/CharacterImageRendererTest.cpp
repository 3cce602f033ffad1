/*
 * Builds a character image from its UI template and checks which sprite each part ends up with.
 * The fixture supplies a small content set in which some part sprites exist and others don't, so a
 * test can tell a found sprite from a hidden part and from a fallback. Each test calls Init on the
 * renderer, then reads the result from the named child images rather than from the renderer's own
 * state.
 */
#include "ui/popups/CharacterImageRenderer.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/data/TableContainer.h"
#include "foundation/data/UniformInfoGameData.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Dataset::EquipmentPart;

// One body serves every sprite, since the tests tell sprites apart by name and not by content.
constexpr const char* kSprite = R"({"width": 100, "height": 100})";

// The gaps in this content matter: Chef_Make has no right hand, tool or head cover, and Pirate has
// only a tool and a head cover. Adding a sprite here can turn an expected hide or fallback into a
// match.
class CharacterImageRendererTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseContentCopyWith({{"Tables/json/uniformInfo.json", R"([{"key": "u1", "nameKey": "n", "concept": "Chef"}])"},
                            {"Sprites/Equipment/UI/Chef_Make_Head.sprite.json", kSprite},
                            {"Sprites/Equipment/UI/Chef_Make_Body.sprite.json", kSprite},
                            {"Sprites/Equipment/UI/Chef_Make_HandLeft.sprite.json", kSprite},
                            {"Sprites/Equipment/UI/Pirate_Tool.sprite.json", kSprite},
                            {"Sprites/Equipment/UI/Pirate_Head_Cover.sprite.json", kSprite}});
        // The tables are read after the content copy is in place, so that the row u1 can be found
        // by Get.
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
        auto original = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/UI/Common/CharacterImage");
        ASSERT_NE(original, nullptr);
        object = engine::Instantiate(*original);
        renderer = object->GetComponent<UI::CharacterImageRenderer>();
        ASSERT_NE(renderer, nullptr);
    }
    engine::Image* Image(const char* name) const {
        // No step is checked for null, so the name must match a child of the template exactly,
        // leading colon included.
        return object->GetTransform()->Find(name)->GetGameObject()->GetComponent<engine::Image>();
    }
    std::string SpriteOf(const char* name) const {
        const auto& sprite = Image(name)->GetSprite();
        // A null sprite becomes a readable name, so a comparison fails with a message instead of
        // crashing.
        return sprite ? sprite->name : "<none>";
    }
    bool Shown(const char* name) const { return Image(name)->GetGameObject()->ActiveSelf(); }

    engine::GameObject* object = nullptr;
    UI::CharacterImageRenderer* renderer = nullptr;
};

TEST_F(CharacterImageRendererTest, EachPartTakesItsConceptsSpriteOrHides) {
    // Read before Init, while the image still carries the template's sprite.
    const std::string defaultHand = SpriteOf(":handRightImage");
    // Concept Chef and job Make combine to the prefix Chef_Make, and the part name completes it,
    // as in Chef_Make_Head.
    renderer->Init(Dataset::UniformInfoGameData::Get("u1"), JobType::Make);
    EXPECT_EQ(SpriteOf(":headImage"), "Chef_Make_Head");
    EXPECT_TRUE(Shown(":headImage"));
    EXPECT_FALSE(Shown(":headCoverImage")) << "no head cover for this concept";
    EXPECT_EQ(SpriteOf(":bodyImage"), "Chef_Make_Body");
    EXPECT_FALSE(Shown(":toolImage"));
    EXPECT_EQ(SpriteOf(":handLeftImage"), "Chef_Make_HandLeft");
    EXPECT_EQ(SpriteOf(":handRightImage"), defaultHand) << "a missing hand keeps the template's sprite";
    EXPECT_TRUE(Shown(":handRightImage"));
}

TEST_F(CharacterImageRendererTest, AGetterPicksAConceptPerPart) {
    // Here the getter returns the whole prefix, so no job is added: Pirate for the tool gives
    // Pirate_Tool.
    renderer->Init([](EquipmentPart part) { return part == EquipmentPart::Body ? "Chef_Make" : "Pirate"; });
    EXPECT_FALSE(Shown(":headImage"));
    EXPECT_EQ(SpriteOf(":headCoverImage"), "Pirate_Head_Cover");
    EXPECT_EQ(SpriteOf(":toolImage"), "Pirate_Tool");
    EXPECT_EQ(SpriteOf(":bodyImage"), "Chef_Make_Body");
    EXPECT_EQ(SpriteOf(":handLeftImage"), "Chef_Make_HandLeft") << "the hands follow the body's concept";
    // Back to a concept without hands: the template's hands return.
    renderer->Init([](EquipmentPart) { return "Pirate"; });
    // Chef_Make_HandLeft from the previous Init must not linger, because Pirate has no hand
    // sprites.
    EXPECT_EQ(SpriteOf(":handLeftImage"), "HandDefault");
    EXPECT_EQ(renderer->PartNameByImage().at(Image(":headCoverImage")), "Head_Cover");
}

} // namespace
