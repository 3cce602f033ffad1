/*
 * Builds character templates and searches for their sprites through the game's own lookups, so
 * that content and code are compared directly. One test instantiates three templates and walks
 * each tree by child index, child name and component. The other gathers name keys from the stage
 * and constant tables, then asks CharacterRenderer::FindSprite for combinations of part and
 * facing. Both run with the main scene loaded and share kBodyParts.
 */
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/EmployeeType.h"
#include "foundation/resources/ResourceLoader.h"
#include "game/GameFixture.h"
#include "stage/characters/CharacterBase.h"
#include "stage/characters/CharacterRenderer.h"
#include "stage/characters/EmployeeBase.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The character templates, their animator and the sprite sets the renderers search, against what the characters
// look up in them. A renamed child or a missing sprite builds without an error and shows as a figure without a
// head, a tool that never turns or an employee that never walks in its animation.
namespace {

using engine::AnimatorControllerParameterType;
using RenderPart = CharacterRenderer::RenderPart;

// Each value is cast to int and used as a child index under the model, so the enum's numbering
// must match the order of the children in the templates. A part added here also widens the sprite
// search, by four facings per name key.
constexpr std::array<RenderPart, 6> kBodyParts{RenderPart::Head,      RenderPart::Body,     RenderPart::HandLeft,
                                               RenderPart::HandRight, RenderPart::FootLeft, RenderPart::FootRight};
constexpr std::array<Direction, 4> kFacings{Direction::Left, Direction::Right, Direction::Front, Direction::Back};

class CharacterContentTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
    }
    // Every name key a character of the content is drawn under: the stages' customers, the special customers and
    // each employee constant, as "D3" or the row's key.
    static std::set<std::string> NameKeys() {
        // A set, since stages can share customers and an employee number can repeat; each key is
        // then searched once.
        std::set<std::string> keys;
        for (const auto& stage : Dataset::StageInfoGameData::All()) {
            for (const std::int32_t number : stage.customerKeys) {
                // Pads to three digits: 7 becomes "007" and 42 becomes "042", while 1234 keeps its
                // four.
                keys.insert(fmt::format("{:03}", number));
            }
        }
        // Two lookups per job: the job name gives the name of a constant, and that constant's
        // value gives the number.
        for (const std::string_view job : Dataset::ConstInfoKey::EmployeeJobTypeNames) {
            keys.insert(EmployeeNumber(Dataset::ConstInfoKey::EmployeeCharacterNumber(job)));
        }
        keys.insert(EmployeeNumber("EMPLOYEE_CHARACTER_NUMBER_MAIN"));
        keys.insert(EmployeeNumber("EMPLOYEE_CHARACTER_NUMBER_ALL"));
        return keys;
    }
    static std::string EmployeeNumber(const std::string& constant) {
        // The fraction is cut toward zero before the cast, so 12.9 gives "012" rather than
        // rounding up to "013".
        return fmt::format("{:03}", static_cast<int>(std::trunc(Dataset::ConstInfoGameData::GetValue(constant))));
    }
};

// One template to build: path goes to ResourceLoader without an extension, and kind is the exact
// TypeName its root character must report.
struct TemplateCase {
    std::string path;
    std::string kind;
};

TEST_F(CharacterContentTest, EveryCharacterTemplateHasTheModelTheRenderersAndTheTreeReadFrom) {
    const std::vector<TemplateCase> cases{
        {"Prefabs/Employee/" + std::string(engine::EnumToName(EmployeeType::Normal)) + "Employee", "NormalEmployee"},
        {"Prefabs/Customer/NormalCustomer", "NormalCustomer"},
        {"Prefabs/Customer/SpecialCustomer", "SpecialCustomer"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.path);
        const auto found = ResourceLoader::Load<engine::ObjectTemplate>(c.path);
        ASSERT_NE(found, nullptr);
        // Starts after the load and before the build, so the error count covers messages from
        // instantiating the template.
        engine::LogCapture capture;
        engine::GameObject* root = engine::Instantiate(*found);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u) << "the character complained of its template";
        const auto* character = root->GetComponent<CharacterBase>();
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->TypeName(), c.kind);

        ASSERT_GT(root->GetTransform()->ChildCount(), 0);
        // Position matters here, not the name: child 0 of the root has to be the model, because
        // the part lookups below start from it.
        engine::Transform* model = root->GetTransform()->GetChild(0);
        EXPECT_NE(model->GetGameObject()->GetComponent<engine::SortingGroup>(), nullptr) << "child 0 sorts the model";
        // Guards the indexing that follows, since six parts need at least six children. Extra
        // children are allowed.
        ASSERT_GE(model->ChildCount(), 6);
        for (const RenderPart part : kBodyParts) {
            // The part's enum value picks the child, and the name check then catches swapped
            // parts: a template with its hands exchanged still has six children with sprites, but
            // fails on the names.
            engine::Transform* child = model->GetChild(static_cast<int>(part));
            EXPECT_EQ(child->GetGameObject()->Name(), engine::EnumToName(part)) << "parts in render-part order";
            EXPECT_NE(child->GetGameObject()->GetComponent<engine::SpriteRenderer>(), nullptr);
        }
        // The tool is found as the first child of the left hand, so another child placed ahead of
        // it would be taken for the tool.
        engine::Transform* hand = model->GetChild(static_cast<int>(RenderPart::HandLeft));
        ASSERT_GT(hand->ChildCount(), 0) << "the left hand holds the tool";
        EXPECT_NE(hand->GetChild(0)->GetGameObject()->GetComponent<engine::SpriteRenderer>(), nullptr);

        const engine::Animator* animator = root->GetComponentInChildren<engine::Animator>(true);
        ASSERT_NE(animator, nullptr);
        // Parameters are matched by type as well as name, so an isMove declared as a trigger fails
        // too.
        for (const char* flag : {"isMove", "isIdle", "isEat", "isWork"}) {
            EXPECT_TRUE(animator->HasParameter(flag, AnimatorControllerParameterType::Bool)) << flag;
        }
        EXPECT_TRUE(animator->HasParameter("direction", AnimatorControllerParameterType::Int));

        engine::Transform* progress = root->GetTransform()->Find("Canvas/ProgressGroup/ProgressBar");
        ASSERT_NE(progress, nullptr) << "the progress bar";
        EXPECT_NE(progress->GetGameObject()->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
        // The root decides the branch: an EmployeeBase needs a product icon and four anchors, as
        // many as kFacings has entries, and the other characters need the order bubble's icon.
        if (const auto* employee = root->GetComponent<EmployeeBase>()) {
            ASSERT_NE(employee->ProductIconRenderer(), nullptr) << "the employee's product icon";
            engine::Transform* anchors = root->GetTransform()->Find("IconPositions");
            ASSERT_NE(anchors, nullptr);
            EXPECT_EQ(anchors->ChildCount(), 4) << "an icon anchor per facing";
        } else {
            EXPECT_NE(root->GetTransform()->Find("Canvas/OrderGroup/ProductIcon"), nullptr) << "the order bubble";
        }
        engine::GameObject::DestroyImmediate(root);
    }
}

// Every part of every character shows in every facing: the renderers' own search finds a sprite, and the eating
// look has its full heads.
TEST_F(CharacterContentTest, EveryCharacterOfTheContentHasASpriteForEachPartAndFacing) {
    std::string builder;
    for (const std::string& key : NameKeys()) {
        SCOPED_TRACE(key);
        // Six parts in four facings make 24 searches per key. isSide is reset before each one and
        // its result is not checked here; what counts is that a sprite comes back.
        for (const RenderPart part : kBodyParts) {
            for (const Direction facing : kFacings) {
                bool isSide = false;
                EXPECT_NE(CharacterRenderer::FindSprite(part, facing, key, CharacterRenderer::NameForm::BodyPart,
                                                        builder, isSide),
                          nullptr)
                    << engine::EnumToName(part) << " facing " << engine::EnumToName(facing);
            }
        }
        // The full heads are loaded by their literal name, as in "Nibbet_Head_Front_Full_007", and
        // only for front and back; no side facing is asked for.
        for (const char* facing : {"Front", "Back"}) {
            EXPECT_NE(ResourceLoader::LoadCharacterSprite(fmt::format("Nibbet_Head_{}_Full_{}", facing, key)), nullptr)
                << "the full head facing " << facing;
        }
    }
    // Special customers are looked up by the row's characterKey, while its key only labels the
    // trace. Just the head is searched, in both name forms: four facings times two forms make
    // eight searches per row.
    for (const auto& row : Dataset::SpecialCustomerInfoGameData::All()) {
        SCOPED_TRACE(row.key);
        for (const Direction facing : kFacings) {
            bool isSide = false;
            EXPECT_NE(CharacterRenderer::FindSprite(RenderPart::Head, facing, row.characterKey,
                                                    CharacterRenderer::NameForm::BodyPart, builder, isSide),
                      nullptr);
            EXPECT_NE(CharacterRenderer::FindSprite(RenderPart::Head, facing, row.characterKey,
                                                    CharacterRenderer::NameForm::Equipment, builder, isSide),
                      nullptr)
                << "its outfit's head facing " << engine::EnumToName(facing);
        }
    }
    // The outfit of the employees without equipment or uniform.
    for (const RenderPart part : {RenderPart::Head, RenderPart::Body}) {
        // The literal "Common" takes the place of a character key. Head and body in four facings
        // make eight searches; hands and feet are not searched for this outfit.
        for (const Direction facing : kFacings) {
            bool isSide = false;
            EXPECT_NE(CharacterRenderer::FindSprite(part, facing, "Common", CharacterRenderer::NameForm::Equipment,
                                                    builder, isSide),
                      nullptr)
                << "Common " << engine::EnumToName(part) << " facing " << engine::EnumToName(facing);
        }
    }
}

} // namespace
