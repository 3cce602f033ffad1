/*
 * Covers the TransformUtil helpers: vector copies with one coordinate replaced, cell comparers,
 * edits to a single layout value, clamping into a rectangle, and hierarchy lookups. The copies
 * return new vectors, whereas the layout, limit and parent helpers change the scene objects they
 * are given, so those tests build small hierarchies and read the objects back.
 */
#include "foundation/util/TransformUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace Utils {
namespace {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

using TransformUtilTest = testing_support::EngineFixture;

TEST_F(TransformUtilTest, VectorCopiesReplaceOneCoordinate) {
    // Going down to two coordinates drops z, and coming back fills it with 0, so a round trip
    // loses the depth.
    EXPECT_EQ(TransformUtil::To2(engine::Vector3Int{1, 2, 3}), Vector2Int(1, 2));
    EXPECT_EQ(TransformUtil::To3(Vector2Int{1, 2}), engine::Vector3Int(1, 2, 0));
    EXPECT_EQ(TransformUtil::To3(Vector2{1.5f, 2}), Vector3(1.5f, 2, 0));
    const Vector3 p{1, 2, 3};
    EXPECT_EQ(TransformUtil::ChangeX(p, 9), Vector3(9, 2, 3));
    EXPECT_EQ(TransformUtil::ChangeY(p, 9), Vector3(1, 9, 3));
    EXPECT_EQ(TransformUtil::ChangeZ(p, 9), Vector3(1, 2, 9));
    EXPECT_EQ(TransformUtil::ChangeX(Vector2{1, 2}, 9), Vector2(9, 2));
    EXPECT_EQ(TransformUtil::ChangeY(Vector2{1, 2}, 9), Vector2(1, 9));
}

// Only the untouched angles are wrapped: -90 becomes 270 and 450 becomes 90, while the new angle
// is stored as given, even 720.
TEST_F(TransformUtilTest, RotationCopiesBringTheOtherAnglesIntoOneTurn) {
    const Vector3 euler{-90, 450, 30};
    EXPECT_EQ(TransformUtil::ChangeRotationX(euler, -10), Vector3(-10, 90, 30));
    EXPECT_EQ(TransformUtil::ChangeRotationY(euler, 180), Vector3(270, 180, 30));
    EXPECT_EQ(TransformUtil::ChangeRotationZ(euler, 720), Vector3(270, 90, 720));
    // Adding 360 to -0.00001 rounds to exactly 360 in a float, because neighbouring floats there
    // are about 0.00003 apart. The wrap has to turn that into 0 to stay below a full turn.
    EXPECT_EQ(TransformUtil::ChangeRotationZ({-0.00001f, 360, 0}, 0).x, 0) << "never 360 itself";
}

// The first comparer sorts by x and settles ties by y, as {1, 2} before {1, 3} shows. The reverse
// one puts y first, ascending.
TEST_F(TransformUtilTest, ComparersOrderCellsByXOrByY) {
    std::vector<Vector2Int> cells{{2, 1}, {1, 3}, {1, 2}, {0, 5}, {2, 0}};
    std::sort(cells.begin(), cells.end(), TransformUtil::Vector2IntComparer{});
    EXPECT_EQ(cells, (std::vector<Vector2Int>{{0, 5}, {1, 2}, {1, 3}, {2, 0}, {2, 1}}));
    std::sort(cells.begin(), cells.end(), TransformUtil::Vector2IntReverseComparer{});
    EXPECT_EQ(cells, (std::vector<Vector2Int>{{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 5}}));
    // Equal cells compare as 0. Sorting relies on this, since std::sort needs a cell never to
    // count as less than itself.
    EXPECT_EQ(TransformUtil::Vector2IntComparer{}.Compare({1, 1}, {1, 1}), 0);
}

TEST_F(TransformUtilTest, LayoutHelpersChangeOneComponentOfAUiElement) {
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvasRect = static_cast<engine::RectTransform*>(canvas->GetTransform());
    canvasRect->SetSizeDelta({1000, 1000});
    auto* rect = static_cast<engine::RectTransform*>(
        engine::GameObject::CreateWith<engine::RectTransform>("Panel", canvasRect)->GetTransform());
    // All four starting values differ from the ones set below, and each pair is edited one half at
    // a time, so a helper that disturbed its neighbour would show in the final position or size.
    rect->SetAnchoredPosition({5, 6});
    rect->SetSizeDelta({100, 200});
    TransformUtil::ChangeAnchoredX(rect, 50);
    TransformUtil::ChangeAnchoredY(rect, 60);
    TransformUtil::ChangeWidth(rect, 300);
    TransformUtil::ChangeHeight(rect, 400);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(50, 60));
    EXPECT_EQ(rect->SizeDelta(), Vector2(300, 400));

    engine::LogCapture capture;
    // A null transform is reported and skipped rather than dereferenced.
    TransformUtil::ChangeWidth(nullptr, 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ChangeWidth: no transform"));
}

TEST_F(TransformUtilTest, LimitClampsIntoTheLimitRectangle) {
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvasRect = static_cast<engine::RectTransform*>(canvas->GetTransform());
    canvasRect->SetSizeDelta({1000, 1000});
    auto* limit = static_cast<engine::RectTransform*>(
        engine::GameObject::CreateWith<engine::RectTransform>("Limit", canvasRect)->GetTransform());
    limit->SetSizeDelta({200, 100}); // centred pivot: rect from (-100, -50) to (100, 50)
    auto* target = static_cast<engine::RectTransform*>(
        engine::GameObject::CreateWith<engine::RectTransform>("Target", canvasRect)->GetTransform());
    struct Case {
        Vector2 position;
        Vector2 clamped;
    };
    // Each axis is clamped on its own: {-300, 20} moves only in x, while {150, -80} is pulled to
    // the corner (100, -50).
    for (const Case& c : {Case{{0, 0}, {0, 0}}, Case{{-300, 20}, {-100, 20}}, Case{{150, -80}, {100, -50}},
                          Case{{101, 51}, {100, 50}}}) {
        // Limit overwrites the position, so every case sets its own start.
        target->SetAnchoredPosition(c.position);
        TransformUtil::Limit(target, limit);
        EXPECT_EQ(target->AnchoredPosition(), c.clamped) << c.position.x << "," << c.position.y;
    }
}

TEST_F(TransformUtilTest, HierarchyHelpers) {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    engine::GameObject* popup = engine::GameObject::Create("Popup", root->GetTransform());
    engine::GameObject* button = engine::GameObject::Create("Button", popup->GetTransform());
    engine::GameObject* tagged = engine::GameObject::Create("Tagged", popup->GetTransform());
    tagged->SetTag("Touchable");
    // A grandchild of the popup, there to prove that the tag search does not descend.
    engine::GameObject::Create("Deep", tagged->GetTransform())->SetTag("Deeper");

    EXPECT_EQ(TransformUtil::GetHierarchyPath(button->GetTransform()), "/Canvas/Popup/Button");
    EXPECT_EQ(TransformUtil::FindChildWithTag(popup->GetTransform(), "Touchable"), tagged->GetTransform());
    EXPECT_EQ(TransformUtil::FindChildWithTag(popup->GetTransform(), "Deeper"), nullptr) << "direct children only";

    // The button is only the way to its parent: the popup is what gets switched off and on again.
    TransformUtil::SetParentActive(button->GetTransform(), false);
    EXPECT_FALSE(popup->ActiveSelf());
    TransformUtil::SetParentActive(button->GetTransform(), true);
    EXPECT_TRUE(popup->ActiveSelf());
    TransformUtil::SetParentActive(root->GetTransform(), false); // no parent: nothing happens
    EXPECT_TRUE(root->ActiveSelf());
}

} // namespace
} // namespace Utils
