/*
 * Exercises a Tilemap laid out by the Grid on its parent object: converting between world points
 * and cells, storing tiles with a matrix per cell, reporting bounds, and loading from a template.
 * The fixture builds the parent and child that most tests share, and the tests then move, scale or
 * fill them. Cell size belongs to the grid, while the tilemap's own transform adds an offset, so
 * results depend on both objects. The last test builds its own objects from JSON and copies them
 * to show that tiles and matrices survive both routes.
 */
#include "engine/render/Tilemap.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/render/Grid.h"
#include "engine/render/TilemapRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

// Compares component by component with a margin for float error. Failures are reported at the
// lines in here, so the optional text can tell which case was being checked.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5) << what;
}

// Leaves out z, which is 0 in the cells the round-trip test passes in.
std::string Describe(Vector3Int c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

class TilemapTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture is set up before any object is created. The tilemap goes on a child of
        // the grid's object, since the layout comes from the parent.
        EngineFixture::SetUp();
        gridObject = GameObject::Create("Grid");
        grid = gridObject->AddComponent<Grid>();
        GameObject* ground = GameObject::Create("Ground", gridObject->GetTransform());
        tilemap = ground->AddComponent<Tilemap>();
    }

    GameObject* gridObject = nullptr;
    Grid* grid = nullptr;
    Tilemap* tilemap = nullptr;
    // Tiles are shared pointers, and the tests compare them by identity: GetTile must return this
    // very object, not an equal one.
    TilePtr grass = std::make_shared<TileAsset>(TileAsset{"grass", "Tiles/grass", nullptr});
    TilePtr road = std::make_shared<TileAsset>(TileAsset{"road", "Tiles/road", nullptr});
};

TEST_F(TilemapTest, WorldToCellFloorsOnTheDefaultCell) {
    struct Case {
        Vector3 world;
        Vector3Int cell;
    };
    // Cells are 0.7 wide and own their lower edge: 0.69 is in cell 0 and 0.7 in cell 1. Below zero
    // the result must round down, not toward zero, so -0.01 is in cell -1 and -0.71 in cell -2.
    // Points such as 2.1 lie on a border, where a division slightly short of 3 would pick the
    // wrong cell.
    const Case cases[] = {
        {{0, 0}, {0, 0}},           {{0.69f, 0.69f}, {0, 0}}, {{0.7f, 0}, {1, 0}},    {{-0.01f, 0}, {-1, 0}},
        {{-0.7f, -0.7f}, {-1, -1}}, {{-0.71f, 0}, {-2, 0}},   {{2.1f, 1.4f}, {3, 2}}, {{-2.1f, -1.4f}, {-3, -2}},
    };
    EXPECT_EQ(tilemap->CellSize(), (Vector3{0.7f, 0.7f, 0}));
    for (const Case& c : cases) {
        EXPECT_EQ(tilemap->WorldToCell(c.world), c.cell) << c.world.x << ", " << c.world.y;
        EXPECT_EQ(grid->WorldToCell(c.world), c.cell) << c.world.x << ", " << c.world.y;
    }
}

// Float products like 3 * 0.7 must come back to their cell, corners and centres alike, under any offset.
TEST_F(TilemapTest, CellAndWorldRoundTrip) {
    gridObject->GetTransform()->SetLocalPosition({1, -1});
    // Half a cell of extra offset on the tilemap alone makes its cells differ from the grid's.
    tilemap->GetTransform()->SetLocalPosition({0.35f, 0});
    for (int y = -6; y <= 6; ++y) {
        for (int x = -6; x <= 6; ++x) {
            Vector3Int cell{x, y};
            EXPECT_EQ(tilemap->WorldToCell(tilemap->CellToWorld(cell)), cell) << Describe(cell);
            EXPECT_EQ(tilemap->WorldToCell(tilemap->GetCellCenterWorld(cell)), cell) << Describe(cell);
        }
    }
    ExpectNear(tilemap->CellToWorld({0, 0}), {1.35f, -1});
    // In x, 1 + 0.35 + 2.5 * 0.7 = 3.1; in y, -1 + 1.5 * 0.7 = 0.05.
    ExpectNear(tilemap->GetCellCenterWorld({2, 1}), {3.1f, 0.05f});
    // The grid ignores the tilemap's offset: its first centre is half a cell, 0.35, from (1, -1).
    ExpectNear(grid->GetCellCenterWorld({0, 0}), {1.35f, -0.65f});
}

TEST_F(TilemapTest, CellSizeComesFromTheGrid) {
    grid->cellSize = {1, 0.5f, 0};
    // Each axis uses its own size: 2.5 / 1 and 1.2 / 0.5 = 2.4 both round down to 2.
    EXPECT_EQ(tilemap->WorldToCell({2.5f, 1.2f}), (Vector3Int{2, 2}));
    ExpectNear(tilemap->GetCellCenterWorld({-1, -1}), {-0.5f, -0.25f});
    // A scaled grid scales its cells in the world.
    gridObject->GetTransform()->SetLocalScale({2, 2, 1});
    // Cells now measure 2 x 1 in the world, so the same point gives 1.25 and 1.2, both in cell 1.
    EXPECT_EQ(tilemap->WorldToCell({2.5f, 1.2f}), (Vector3Int{1, 1}));
}

TEST_F(TilemapTest, TilesSetClearAndBound) {
    EXPECT_EQ(tilemap->CellBounds(), BoundsInt{});
    tilemap->SetTile({2, 1}, grass);
    tilemap->SetTile({-1, 0}, road);
    tilemap->SetTile({0, 3}, grass);
    EXPECT_TRUE(tilemap->HasTile({-1, 0}));
    EXPECT_FALSE(tilemap->HasTile({0, 0}));
    EXPECT_EQ(tilemap->GetTile({-1, 0}), road);
    EXPECT_EQ(tilemap->GetTile({5, 5}), nullptr);
    // The second part is a size, not a last cell: x from -1 to 2 is 4 cells, y from 0 to 3 is 4,
    // and a flat map is 1 deep.
    EXPECT_EQ(tilemap->CellBounds(), (BoundsInt{{-1, 0, 0}, {4, 4, 1}}));
    EXPECT_EQ(tilemap->TileCells(), (std::vector<Vector3Int>{{-1, 0}, {2, 1}, {0, 3}})) << "x fastest, then y";

    std::vector<Vector3Int> all = tilemap->CellBounds().AllPositionsWithin();
    // 4 * 4 * 1 positions, empty cells included, unlike TileCells, which lists only the filled
    // ones.
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ((std::vector<Vector3Int>(all.begin(), all.begin() + 5)),
              (std::vector<Vector3Int>{{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {-1, 1}}));
    EXPECT_EQ(all.back(), (Vector3Int{2, 3}));

    // Setting null removes the tile. It was the only one above y = 1, so the height drops from 4
    // to 2.
    tilemap->SetTile({0, 3}, nullptr);
    EXPECT_EQ(tilemap->CellBounds(), (BoundsInt{{-1, 0, 0}, {4, 2, 1}})) << "bounds shrink when a tile goes";
    tilemap->ClearAllTiles();
    EXPECT_EQ(tilemap->TileCount(), 0);
    EXPECT_TRUE(tilemap->CellBounds().AllPositionsWithin().empty());
}

TEST_F(TilemapTest, CellMatrixBelongsToTheTilePlacedThere) {
    Matrix4x4 turned = Matrix4x4::TRS({}, {0, 0, 90}, Vector3::One());
    tilemap->SetTile({0, 0}, grass);
    EXPECT_TRUE(tilemap->GetTransformMatrix({0, 0}).IsIdentity());
    tilemap->SetTransformMatrix({0, 0}, turned);
    EXPECT_EQ(tilemap->GetTransformMatrix({0, 0}), turned);
    // The tile's corner (0.2, 0) from the cell centre, turned a quarter: straight up from the centre.
    ExpectNear(tilemap->TilePointToWorld({0, 0}, {0.2f, 0}), {0.35f, 0.55f});

    tilemap->SetTile({0, 0}, road);
    EXPECT_TRUE(tilemap->GetTransformMatrix({0, 0}).IsIdentity()) << "a new tile starts unturned";

    LogCapture log;
    tilemap->SetTransformMatrix({4, 4}, turned);
    // A matrix needs a tile to belong to. On an empty cell the call is ignored with a warning and
    // creates no tile.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no tile at (4, 4, 0)"));
    EXPECT_TRUE(tilemap->GetTransformMatrix({4, 4}).IsIdentity());
    EXPECT_FALSE(tilemap->HasTile({4, 4}));
}

TEST_F(TilemapTest, RendererBoundsCoverTheCells) {
    auto* renderer = tilemap->GetGameObject()->AddComponent<TilemapRenderer>();
    EXPECT_FALSE(renderer->IsVisible());
    tilemap->SetTile({0, 0}, grass);
    tilemap->SetTile({1, 2}, grass);
    Bounds b = renderer->GetBounds();
    ExpectNear(b.Min(), {0, 0});
    // The box spans whole cells from the corner of (0, 0) to the far corner of (1, 2): 2 * 0.7 =
    // 1.4 by 3 * 0.7 = 2.1.
    ExpectNear(b.Max(), {1.4f, 2.1f});
    EXPECT_TRUE(renderer->IsVisible());
}

TEST_F(TilemapTest, ATilemapWithoutAGridUsesTheDefaultCellAndSaysSoOnce) {
    GameObject* loose = GameObject::Create("Loose");
    auto* orphan = loose->AddComponent<Tilemap>();
    // The capture starts before the first conversion, because that is when the missing grid is
    // reported; the second conversion must stay silent.
    LogCapture log;
    // 0.75 / 0.7 is just over 1 and -0.1 lies below zero, so the default 0.7 cell gives (1, -1).
    EXPECT_EQ(orphan->WorldToCell({0.75f, -0.1f}), (Vector3Int{1, -1}));
    orphan->CellToWorld({3, 3});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Loose"));

    // An inactive grid still lays out its maps.
    gridObject->SetActive(false);
    EXPECT_EQ(tilemap->LayoutGrid(), grid);
}

TEST_F(TilemapTest, TilesAndTheirMatricesComeFromATemplateAndGoWithACopy) {
    // The second cell's tile is mirrored: its matrix is written row by row.
    const char* mapJson = R"({
        "name": "Map", "components": [{"type": "Grid", "cellSize": [1, 1, 0]}],
        "children": [{"name": "Ground", "components": [{"type": "Tilemap", "tiles": [
            {"cell": [1, 2, 0], "tile": {"asset": "Tiles/Test/Marker"}},
            {"cell": [-1, 0, 0], "tile": {"asset": "Tiles/Test/Marker"},
             "matrix": [-1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1]}]}]}]
    })";
    auto map = ObjectTemplate::Parse(mapJson, "inline");
    ASSERT_NE(map, nullptr);
    GameObject* built = Instantiate(*map);
    ASSERT_NE(built, nullptr);
    // The copy is made from the built object, not from the template, so it tests copying tiles and
    // matrices separately from parsing them.
    GameObject* copy = Instantiate(*built);
    ASSERT_NE(copy, nullptr);
    for (GameObject* root : {built, copy}) {
        auto* ground = root->GetTransform()->Find("Ground")->GetGameObject()->GetComponent<Tilemap>();
        const std::string which = root == built ? "template" : "copy";
        // The order follows the cells, y before x, not the order in the JSON, where (1, 2) comes
        // first.
        EXPECT_EQ(ground->TileCells(), (std::vector<Vector3Int>{{-1, 0, 0}, {1, 2, 0}})) << which;
        ASSERT_NE(ground->GetTile({1, 2, 0}), nullptr) << which;
        EXPECT_EQ(ground->GetTile({1, 2, 0})->name, "Marker") << which;
        EXPECT_NE(ground->GetTile({1, 2, 0})->sprite, nullptr) << which << ": the tile's sprite loads with it";
        // Pointer equality: both cells name the same asset path and must share one loaded tile.
        EXPECT_EQ(ground->GetTile({-1, 0, 0}), ground->GetTile({1, 2, 0})) << which << ": one asset, shared";
        // The -1 in the first position of the matrix negates x, which equals a scale of (-1, 1,
        // 1).
        EXPECT_EQ(ground->GetTransformMatrix({-1, 0, 0}), Matrix4x4::Scale({-1, 1, 1})) << which;
        EXPECT_TRUE(ground->GetTransformMatrix({1, 2, 0}).IsIdentity()) << which;
    }

    LogCapture log;
    // The matrix has 3 numbers where 16 are needed. The whole tiles field is then dropped,
    // including the otherwise valid cell and tile, while the object and its Tilemap are still
    // created.
    const char* badJson = R"({"components": [{"type": "Tilemap", "tiles": [
        {"cell": [0, 0, 0], "tile": {"asset": "Tiles/Test/Marker"}, "matrix": [1, 0, 0]}]}]})";
    auto bad = ObjectTemplate::Parse(badJson, "inline");
    ASSERT_NE(bad, nullptr);
    GameObject* broken = Instantiate(*bad);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetComponent<Tilemap>()->TileCount(), 0) << "a bad cell costs the field, not the object";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "field 'tiles[0].matrix': expected an array of 16 numbers"));
}

} // namespace
} // namespace engine
