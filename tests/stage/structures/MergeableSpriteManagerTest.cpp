/*
 * Checks how neighbouring pieces of one sprite set are given the variant that fits them. A sprite
 * path splits at its last underscore into a set and a type, and only a known type makes the path
 * mergeable. SetData registers a renderer at a cell, and RefreshSprites then picks the sprites
 * from the neighbours registered so far, so a refresh has to follow the last SetData.
 */
#include "stage/structures/MergeableSpriteManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vector2Int;

// The suffix is the type for a piece without neighbours. Pieces are registered with this path, and
// the refresh swaps the suffix for the one that fits.
constexpr const char* kCounter = "Sprites/Structure/Counter_Single";

class MergeableSpriteManagerTest : public testing_support::GameFixture {
protected:
    engine::SpriteRenderer* Renderer() {
        engine::GameObject* object = engine::GameObject::Create("piece");
        objects.push_back(object);
        return object->AddComponent<engine::SpriteRenderer>();
    }
    // The pieces are created by the test itself, so they are destroyed here, before the base
    // fixture takes down the rest.
    void TearDown() override {
        for (engine::GameObject* object : objects) {
            engine::GameObject::DestroyImmediate(object);
        }
        GameFixture::TearDown();
    }
    std::vector<engine::GameObject*> objects;
};

TEST_F(MergeableSpriteManagerTest, APathIsMergeableWhenItsLastPartNamesAType) {
    struct Case {
        const char* path;
        bool mergeable;
    };
    // Only the text after the last underscore counts, so A_B_Center passes. The match is exact: a
    // lower-case "single", an empty suffix and a path with no underscore all fail.
    for (const Case& c : {Case{"Sprites/Structure/Counter_Single", true}, Case{"Counter_Horizontal", true},
                          Case{"Sprites/A_B_Center", true}, Case{"Sprites/Structure/CraftingStation_coffee", false},
                          Case{"Sprites/Structure/Counter", false}, Case{"Counter_", false}, Case{"", false},
                          Case{"Counter_single", false}}) {
        EXPECT_EQ(MergeableSpriteManager::IsMergeableSprite(c.path), c.mergeable) << c.path;
    }
}

struct PieceCase {
    const char* what;
    std::vector<Vector2Int> neighbours;
    const char* sprite;
};

TEST_F(MergeableSpriteManagerTest, EachPieceShowsTheVariantOfItsSameSetNeighbours) {
    // A variant is named after the sides where a neighbour lies, with positive y as the top.
    // Neighbours at {0, 1} and {-1, 0} therefore give TopLeft.
    const std::vector<PieceCase> cases{
        {"alone", {}, "Counter_Single"},
        {"only to the right", {{1, 0}}, "Counter_Right"},
        {"only to the left", {{-1, 0}}, "Counter_Left"},
        {"left and right", {{-1, 0}, {1, 0}}, "Counter_Horizontal"},
        {"above and below", {{0, 1}, {0, -1}}, "Counter_Vertical"},
        {"above and left", {{0, 1}, {-1, 0}}, "Counter_TopLeft"},
        {"all four sides", {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, "Counter_Center"},
        {"a diagonal is no neighbour", {{1, 1}}, "Counter_Single"},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each row, since all rows use the cells around {5, 5} and pieces from
        // an earlier row would count as neighbours.
        MergeableSpriteManager manager;
        engine::SpriteRenderer* centre = Renderer();
        manager.SetData(kCounter, {5, 5}, centre);
        for (const Vector2Int offset : c.neighbours) {
            manager.SetData(kCounter, Vector2Int{5, 5} + offset, Renderer());
        }
        manager.RefreshSprites();
        ASSERT_TRUE(centre->sprite);
        EXPECT_EQ(centre->sprite->name, c.sprite);
    }
}

TEST_F(MergeableSpriteManagerTest, OnlyPiecesOfTheSameSetJoinAndACellShowsOnePiece) {
    MergeableSpriteManager manager;
    engine::SpriteRenderer* counter = Renderer();
    manager.SetData(kCounter, {0, 0}, counter);
    manager.SetData("Sprites/Structure/Shelf_Single", {1, 0}, Renderer());
    engine::LogCapture capture;
    // The cell is already taken, so this piece is refused with an error and the count stays at the
    // counter and the shelf.
    manager.SetData("Sprites/Structure/Counter_Single", {0, 0}, Renderer());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "already shows a piece"));
    EXPECT_EQ(manager.Count(), 2u);
    manager.RefreshSprites();
    EXPECT_EQ(counter->sprite->name, "Counter_Single") << "another set beside it does not join";
    manager.SetData(kCounter, {0, 1}, Renderer());
    manager.RefreshSprites();
    EXPECT_EQ(counter->sprite->name, "Counter_Top") << "a piece added later joins at the next refresh";
}

} // namespace
