/*
 * Checks which sprite, mirroring and sorting order the parts of a character model show for a
 * facing, with and without equipment. Tests build the model from scene objects, hand its root to a
 * renderer, call Init and then RefreshDirection, and read the result back from the
 * SpriteRenderers. The equipped renderer adds overlays under the body parts and also places the
 * tool under the left hand. A change of concept or a reset is read after another RefreshDirection,
 * while the full look shows at once when facing Front.
 */
#include "stage/characters/CharacterRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameFixture.h"
#include "stage/characters/EquippedCharacterRenderer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using RenderPart = CharacterRenderer::RenderPart;

// A character model as the templates build it: six part renderers under the root, the tool under the left hand.
class CharacterRendererTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
        root = engine::GameObject::Create("Model")->GetTransform();
        // The order must follow RenderPart, because Part() uses the enum value as child index;
        // index 2 is the left hand, which then carries the tool.
        for (const char* part : {"Head", "Body", "HandLeft", "HandRight", "FootLeft", "FootRight"}) {
            engine::GameObject::Create(part, root)->AddComponent<engine::SpriteRenderer>();
        }
        engine::GameObject::Create("Tool", root->GetChild(2))->AddComponent<engine::SpriteRenderer>();
    }
    engine::SpriteRenderer* Part(RenderPart part) const {
        engine::Transform* at =
            part == RenderPart::Tool ? root->GetChild(2)->GetChild(0) : root->GetChild(static_cast<int>(part));
        return at->GetGameObject()->GetComponent<engine::SpriteRenderer>();
    }
    // Looks for a child named after the part with _Equipment added, and gives null when there is
    // none. The part must sit directly under the root, as its enum value is the child index.
    engine::SpriteRenderer* Overlay(RenderPart part) const {
        engine::Transform* at =
            root->GetChild(static_cast<int>(part))->Find(std::string(engine::EnumToName(part)) + "_Equipment");
        return at != nullptr ? at->GetGameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    }
    // A missing renderer and a renderer without a sprite both read as (none), so a test that must
    // tell them apart checks the pointer itself.
    static std::string NameOf(const engine::SpriteRenderer* renderer) {
        return renderer != nullptr && renderer->sprite != nullptr ? renderer->sprite->name : std::string("(none)");
    }

    engine::Transform* root = nullptr;
};

struct FacingCase {
    RenderPart part;
    Direction facing;
    std::string sprite;
    bool mirrored;
};

// Body parts: the facing's own sprite, else the shared side view (mirrored facing Left), else the one without a
// facing; hands mirror in both side facings.
TEST_F(CharacterRendererTest, EachPartShowsTheMostSpecificSpriteOfItsFacingMirroredAsTheSideViewNeeds) {
    engine::LogCapture capture;
    CharacterRenderer renderer(root, "001", true);
    renderer.Init();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u) << "a guess of the search that misses is no fault";
    // The head's side views share one sprite, which Left mirrors and Right does not. The hands
    // mirror theirs in both directions, and facing Front or Back they fall back to Nibbet_Hand,
    // with no facing in the name.
    const std::vector<FacingCase> cases{
        {RenderPart::Head, Direction::Left, "Nibbet_Head_Side_001", true},
        {RenderPart::Head, Direction::Right, "Nibbet_Head_Side_001", false},
        {RenderPart::Head, Direction::Front, "Nibbet_Head_Front_001", false},
        {RenderPart::Body, Direction::Back, "Nibbet_Body_Back_001", false},
        {RenderPart::HandLeft, Direction::Left, "Nibbet_Hand_Side", true},
        {RenderPart::HandRight, Direction::Right, "Nibbet_Hand_Side", true},
        {RenderPart::HandLeft, Direction::Front, "Nibbet_Hand", false},
        {RenderPart::HandRight, Direction::Back, "Nibbet_Hand", false},
        {RenderPart::FootLeft, Direction::Left, "Nibbet_Foot_Side", true},
        {RenderPart::FootRight, Direction::Right, "Nibbet_Foot_Side", false},
        {RenderPart::FootRight, Direction::Front, "Nibbet_Foot", false},
    };
    // One renderer serves all rows, so a refresh also has to clear what the last facing left
    // behind: the head is mirrored in the first row and must be unmirrored in the second.
    for (const FacingCase& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToName(c.part)) + " " + std::string(engine::EnumToName(c.facing)));
        renderer.RefreshDirection(c.facing);
        EXPECT_EQ(NameOf(Part(c.part)), c.sprite);
        EXPECT_EQ(Part(c.part)->flipX, c.mirrored);
    }
    EXPECT_EQ(renderer.GetRenderData(RenderPart::Tool), nullptr) << "a plain character has no tool";
}

TEST_F(CharacterRendererTest, LocalOrdersPerFacingWithTheOverlaysAndTheToolAroundThem) {
    EquippedCharacterRenderer renderer(root, "001", "Common", true);
    renderer.Init();
    struct OrderCase {
        Direction facing;
        int handLeft;
        int handRight;
        int tool;
        float toolAngle;
        float toolX;
    };
    // Facing Left puts the left hand at 3, above the head's 2, and the right hand at -2, behind
    // the body's 0; Right swaps them. The tool has an order of its own: facing Front it sits at 4,
    // between the right hand at 3 and the left at 5.
    const std::vector<OrderCase> cases{
        {Direction::Left, 3, -2, -1, 45, -0.1f},
        {Direction::Right, -2, 3, -1, -45, 0.3f},
        {Direction::Front, 5, 3, 4, -45, 0.1f},
        {Direction::Back, -2, -2, -3, -45, 0.1f},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(engine::EnumToName(c.facing));
        renderer.RefreshDirection(c.facing);
        EXPECT_EQ(Part(RenderPart::Head)->sortingOrder, 2);
        EXPECT_EQ(Part(RenderPart::Body)->sortingOrder, 0);
        EXPECT_EQ(Part(RenderPart::FootLeft)->sortingOrder, -2);
        EXPECT_EQ(Part(RenderPart::FootRight)->sortingOrder, -2);
        EXPECT_EQ(Part(RenderPart::HandLeft)->sortingOrder, c.handLeft);
        EXPECT_EQ(Part(RenderPart::HandRight)->sortingOrder, c.handRight);
        ASSERT_NE(Overlay(RenderPart::Head), nullptr);
        // The overlays checked here sit one above their part, so the left hand's is at 4 facing
        // Left and at -1 facing Back.
        EXPECT_EQ(Overlay(RenderPart::Head)->sortingOrder, 3);
        EXPECT_EQ(Overlay(RenderPart::Body)->sortingOrder, 1);
        EXPECT_EQ(Overlay(RenderPart::HandLeft)->sortingOrder, c.handLeft + 1);
        EXPECT_EQ(Overlay(RenderPart::FootRight)->sortingOrder, -1);
        EXPECT_EQ(Part(RenderPart::Tool)->sortingOrder, c.tool);
        engine::Transform* tool = Part(RenderPart::Tool)->GetTransform();
        EXPECT_FLOAT_EQ(tool->LocalEulerAngles().z, c.toolAngle);
        EXPECT_FLOAT_EQ(tool->LocalPosition().x, c.toolX);
    }
}

TEST_F(CharacterRendererTest, OverlaysWearTheConceptAndAConceptWithoutAToolLeavesTheHandEmpty) {
    EquippedCharacterRenderer renderer(root, "001", "Common", true);
    renderer.Init();
    renderer.RefreshDirection(Direction::Left);
    ASSERT_NE(Overlay(RenderPart::Head), nullptr);
    EXPECT_EQ(NameOf(Overlay(RenderPart::Head)), "Common_Head_Side");
    EXPECT_TRUE(Overlay(RenderPart::Head)->flipX);
    EXPECT_FLOAT_EQ(Overlay(RenderPart::Head)->GetTransform()->LocalPosition().y, 0.15f);
    EXPECT_EQ(NameOf(Overlay(RenderPart::HandLeft)), "(none)") << "Common has no hand pieces";
    const auto* tool = renderer.GetEquipmentRenderData(RenderPart::Tool);
    ASSERT_NE(tool, nullptr);
    // The tool entry exists but holds no sprite for any direction, unlike in a plain renderer,
    // where the entry itself is null.
    for (const auto& sprite : tool->DirectionSprites) {
        EXPECT_EQ(sprite, nullptr);
    }
    renderer.RefreshDirection(Direction::Front);
    EXPECT_EQ(NameOf(Overlay(RenderPart::Head)), "Common_Head_Front");

    // The new key reaches past the overlays: the head's own sprite takes Special001 too. A piece
    // the new concept lacks must become empty rather than keep the Common sprite.
    renderer.SetConceptKey("Special001");
    renderer.RefreshDirection(Direction::Front);
    EXPECT_EQ(NameOf(Overlay(RenderPart::Head)), "Special001_Head_Front");
    EXPECT_EQ(NameOf(Overlay(RenderPart::Body)), "(none)") << "re-skinned: the old concept's body is gone";
    EXPECT_EQ(NameOf(Part(RenderPart::Head)), "Nibbet_Head_Front_Special001");
}

TEST_F(CharacterRendererTest, FullHeadsOnlyWithFullVariantsAndBackAgain) {
    for (const bool hasFull : {true, false}) {
        SCOPED_TRACE(hasFull);
        // The second pass puts a new renderer on the same model, so it must overwrite the sprites
        // the first left there.
        CharacterRenderer renderer(root, "003", hasFull);
        renderer.Init();
        renderer.RefreshDirection(Direction::Front);
        // Called while facing Front and checked without a refresh, so the call itself has to swap
        // the head. Without full variants the normal sprite stays in place.
        renderer.SetFullSprites();
        const std::string front = hasFull ? "Nibbet_Head_Front_Full_003" : "Nibbet_Head_Front_003";
        EXPECT_EQ(NameOf(Part(RenderPart::Head)), front) << "shown at once facing Front";
        renderer.RefreshDirection(Direction::Back);
        EXPECT_EQ(NameOf(Part(RenderPart::Head)), hasFull ? "Nibbet_Head_Back_Full_003" : "Nibbet_Head_Back_003");
        renderer.RefreshDirection(Direction::Left);
        EXPECT_EQ(NameOf(Part(RenderPart::Head)), "Nibbet_Head_Side_003") << "the side view has no full look";
        renderer.Reset();
        renderer.RefreshDirection(Direction::Front);
        EXPECT_EQ(NameOf(Part(RenderPart::Head)), "Nibbet_Head_Front_003");
    }
}

} // namespace
