/*
 * Verifies where layout groups, grids and size fitters put their children, and how changes travel
 * between nested layouts. Tests build a small tree under a shared canvas, run layout either with
 * Step, which handles queued rebuilds as a frame would, or with an immediate rebuild, and then
 * compare screen rects. Coordinates start at the lower left with y growing upwards, so a child
 * stacked lower has a smaller y. Changes made through setters are expected to queue a rebuild by
 * themselves; the tests only advance the frame.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class LayoutGroupTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }

    // Screen rect of a laid-out child.
    static Rect Placed(const RectTransform* rect) {
        // Corners 0 and 2 are the lower-left and upper-right ones, which is enough to rebuild an
        // unrotated rect. Using world corners takes anchors and pivots out of the comparison.
        auto c = rect->GetWorldCorners();
        return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    // Compares the four numbers separately so that a failure names the side that is off. The
    // tolerance absorbs float error from dividing up space.
    static void ExpectPlaced(const RectTransform* rect, Rect expected, const std::string& what) {
        Rect r = Placed(rect);
        EXPECT_NEAR(r.x, expected.x, 1e-2f) << what << " x";
        EXPECT_NEAR(r.y, expected.y, 1e-2f) << what << " y";
        EXPECT_NEAR(r.width, expected.width, 1e-2f) << what << " width";
        EXPECT_NEAR(r.height, expected.height, 1e-2f) << what << " height";
    }

    // Starts the child at the parent's origin because the group will move it. The size given here
    // lasts only on an axis whose size the group doesn't control; elsewhere it is a throwaway
    // value.
    RectTransform* Child(RectTransform* parent, const std::string& name, Vector2 size) {
        return MakeRect(name, parent, {0, 0, size.x, size.y});
    }

    // Mind the argument order: preferred, flexible, then minimum. Only widths are set, so heights
    // still follow the group's own rules.
    LayoutElement* Element(RectTransform* rect, float preferredWidth, float flexibleWidth, float minWidth = -1) {
        auto* element = rect->GetGameObject()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(preferredWidth);
        element->SetFlexibleWidth(flexibleWidth);
        element->SetMinWidth(minWidth);
        return element;
    }

    RectTransform* canvas = nullptr;
};

TEST_F(LayoutGroupTest, VerticalGroupStacksActiveChildrenAndSkipsInactiveOnes) {
    RectTransform* list = MakeRect("List", canvas, {0, 0, 300, 500});
    auto* group = list->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. In a 300x500 list this leaves an inner width of 280
    // and puts the top of the first child at 500 - 20 = 480.
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    // With height control off the children keep their 100, 50 and 60, while their zero width is
    // still replaced by the inner width. A then sits at 480 - 100 = 380 and C at 380 - 5 - 60 =
    // 315. Once B is active it takes 325, and C drops to 325 - 5 - 60 = 260.
    group->SetChildControlHeight(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(list, "A", {0, 100});
    RectTransform* b = Child(list, "B", {0, 50});
    RectTransform* c = Child(list, "C", {0, 60});
    b->GetGameObject()->SetActive(false);
    Step();
    ExpectPlaced(a, {10, 380, 280, 100}, "A below the top padding, full inner width");
    ExpectPlaced(c, {10, 315, 280, 60}, "C right after A: the inactive B takes no room");

    b->GetGameObject()->SetActive(true);
    Step();
    ExpectPlaced(b, {10, 325, 280, 50}, "B back in its place");
    ExpectPlaced(c, {10, 260, 280, 60}, "C moved down for B");

    b->GetGameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    Step();
    ExpectPlaced(c, {10, 315, 280, 60}, "a child that ignores layout is passed over");
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSpaceByMinPreferredAndFlexibleSizes) {
    RectTransform* row = MakeRect("Row", canvas, {0, 0, 400, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    // Keeps A at its flexible weight of 0. Forced expansion would give it a share of the spare
    // width and upset the 1:3 split.
    group->SetChildForceExpandWidth(false);
    RectTransform* a = Child(row, "A", {1, 1});
    RectTransform* b = Child(row, "B", {1, 1});
    RectTransform* c = Child(row, "C", {1, 1});
    Element(a, 100, 0, 20);
    Element(b, 50, 1, 20);
    Element(c, 50, 3, 20);
    Step();
    // 180 left over after the preferred 220 goes 1:3 to B and C.
    ExpectPlaced(a, {0, 0, 100, 100}, "A at its preferred width");
    // The 180 spare units split into 45 and 135, so B is 50 + 45 = 95 wide and C is 50 + 135 =
    // 185. C starts at 110 + 95 + 10 = 215.
    ExpectPlaced(b, {110, 0, 95, 100}, "B preferred plus a quarter");
    ExpectPlaced(c, {215, 0, 185, 100}, "C preferred plus three quarters");
    // Spacing counts towards both totals: 100 + 50 + 50 plus two gaps of 10 is 220, and three
    // minimums of 20 plus the same gaps is 80.
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 220);
    EXPECT_FLOAT_EQ(group->MinWidth(), 80);

    // Squeezed between the minimum (80) and preferred (220) totals, each child sits at the same point between its
    // own minimum and preferred sizes.
    row->SetSizeDelta({120, 100});
    Step();
    // About 0.286 here, giving A roughly 42.9 and B and C 28.6 each. Those add up to 100, and the
    // two gaps bring the row to 120.
    float t = (120.0f - 80.0f) / (220.0f - 80.0f);
    EXPECT_NEAR(Placed(a).width, 20 + t * 80, 1e-2f);
    EXPECT_NEAR(Placed(b).width, 20 + t * 30, 1e-2f);
    EXPECT_NEAR(Placed(c).x + Placed(c).width, 120, 1e-2f) << "the row exactly fills the group";
}

TEST_F(LayoutGroupTest, ChildAlignmentPlacesABlockWithNoFlexibleChildren) {
    struct Case {
        TextAnchor alignment;
        float firstX;
        float y;
    };
    // The two children form a 200x50 block in a 400x200 row, leaving 200 spare units across and
    // 150 up. Left, centre and right put the block at x 0, 100 or 200; lower, middle and upper put
    // it at y 0, 75 or 150.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 150},    {TextAnchor::MiddleCenter, 100, 75}, {TextAnchor::LowerRight, 200, 0},
        {TextAnchor::UpperRight, 200, 150}, {TextAnchor::LowerCenter, 100, 0},
    };
    RectTransform* row = MakeRect("Row", canvas, {0, 0, 400, 200});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    RectTransform* a = Child(row, "A", {100, 50});
    RectTransform* b = Child(row, "B", {100, 50});
    for (const Case& c : cases) {
        // The alignment is the only change in each round, so the following Step moves the children
        // only if the setter itself queues a rebuild.
        group->SetChildAlignment(c.alignment);
        Step();
        std::string what = "alignment " + std::to_string(static_cast<int>(c.alignment));
        ExpectPlaced(a, {c.firstX, c.y, 100, 50}, what);
        ExpectPlaced(b, {c.firstX + 100, c.y, 100, 50}, what);
    }
}

// One grid arrangement with its expected result. The cells list must hold an entry for each child,
// in child order, because the test indexes it by child. A constraint count of 0 means the group's
// own default is left alone.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int constraintCount;
    TextAnchor alignment;
    int children;
    std::vector<Vector2> cells; // lower-left screen corner of each child
};

TEST_F(LayoutGroupTest, GridFillsCellsFromTheStartCornerAlongTheStartAxis) {
    using G = GridLayoutGroup;
    // Cells measure 100x100, so a flexible 300x300 grid fits three along the start axis. The start
    // corner mirrors cells inside the occupied block, not inside the whole grid: with four
    // children in the lower-right case the block is two columns wide and aligned left, so the
    // first child is at x 100, not 200. In the centred case a 200x200 block leaves 100 spare each
    // way, hence the offset of 50 and a first cell at y 150.
    const GridCase cases[] = {
        {"upper-left, rows first, as many columns as fit",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         5,
         {{0, 200}, {100, 200}, {200, 200}, {0, 100}, {100, 100}}},
        {"upper-right mirrors the columns",
         G::Corner::UpperRight,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         5,
         {{200, 200}, {100, 200}, {0, 200}, {200, 100}, {100, 100}}},
        {"lower-left, columns first",
         G::Corner::LowerLeft,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         5,
         {{0, 0}, {0, 100}, {0, 200}, {100, 0}, {100, 100}}},
        {"lower-right, columns first",
         G::Corner::LowerRight,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         0,
         TextAnchor::UpperLeft,
         4,
         {{100, 0}, {100, 100}, {100, 200}, {0, 0}}},
        {"two fixed columns",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         5,
         {{0, 200}, {100, 200}, {0, 100}, {100, 100}, {0, 0}}},
        {"two fixed rows, rows first",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         5,
         {{0, 200}, {100, 200}, {200, 200}, {0, 100}, {100, 100}}},
        {"two fixed rows, columns first",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         5,
         {{0, 200}, {0, 100}, {100, 200}, {100, 100}, {200, 200}}},
        {"a narrower block is centred",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         2,
         TextAnchor::MiddleCenter,
         3,
         {{50, 150}, {150, 150}, {50, 50}}},
    };
    for (const GridCase& c : cases) {
        RectTransform* grid = MakeRect("Grid", canvas, {0, 0, 300, 300});
        auto* group = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
        group->SetStartCorner(c.corner);
        group->SetStartAxis(c.axis);
        group->SetConstraint(c.constraint);
        // Zero can't be passed on, since the setter raises it to 1 and logs a warning.
        if (c.constraintCount > 0) {
            group->SetConstraintCount(c.constraintCount);
        }
        group->SetChildAlignment(c.alignment);
        std::vector<RectTransform*> kids;
        for (int i = 0; i < c.children; ++i) {
            kids.push_back(Child(grid, "Cell" + std::to_string(i), {10, 10}));
        }
        // Rebuilds this grid on the spot, so each case is checked without running a frame in
        // between.
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
        for (size_t i = 0; i < kids.size(); ++i) {
            ExpectPlaced(kids[i], {c.cells[i].x, c.cells[i].y, 100, 100},
                         std::string(c.name) + ", child " + std::to_string(i));
        }
        // Takes the cells down with the grid, so the next case starts from an empty canvas. The
        // pointers in kids are dead after this and go out of scope with the round.
        GameObject::DestroyImmediate(grid->GetGameObject());
    }
}

TEST_F(LayoutGroupTest, GridPaddingSpacingAndStatedSize) {
    RectTransform* grid = MakeRect("Grid", canvas, {0, 0, 300, 300});
    auto* group = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    // Left 10 and top 5. The first cell is therefore at x 10 and y 300 - 5 - 100 = 195, and the
    // second row at 195 - 20 - 100 = 75.
    group->SetPadding({10, 0, 5, 0});
    group->SetSpacing({10, 20});
    group->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    group->SetConstraintCount(2);
    RectTransform* a = Child(grid, "A", {1, 1});
    Child(grid, "B", {1, 1});
    RectTransform* c = Child(grid, "C", {1, 1});
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    ExpectPlaced(a, {10, 195, 100, 100}, "first cell inside the padding");
    ExpectPlaced(c, {10, 75, 100, 100}, "second row one cell and the spacing lower");
    // Counts a gap with each column and takes the last one off again, as gaps lie only between
    // cells: 10 + 220 - 10 = 220. The height works the same way and gives 5 + 240 - 20 = 225.
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 10 + 2 * 110 - 10);
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 5 + 2 * 120 - 20);

    LogCapture log;
    // A grid can't have zero columns, so the count is raised to 1 with a warning instead of being
    // stored as given.
    group->SetConstraintCount(0);
    EXPECT_EQ(group->ConstraintCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "constraint count 0"));
}

TEST_F(LayoutGroupTest, ContentSizeFitterFollowsTheTextAndTheGroup) {
    RectTransform* label = MakeRect("Label", canvas, {0, 0, 10, 10});
    auto* text = label->GetGameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    auto* fitter = label->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("Hello");
    Step();
    // The expected width is 0.55 of the font size per character, 55 for five characters at size
    // 20, and a line is as high as the font size. With two lines the longer one decides: "world!"
    // has six characters, so the width is 66 and the height 40.
    EXPECT_NEAR(label->GetRect().width, 5 * 0.55f * 20, 1e-3f);
    EXPECT_NEAR(label->GetRect().height, 20, 1e-3f);
    text->SetText("Hello\nworld!");
    Step();
    EXPECT_NEAR(label->GetRect().width, 6 * 0.55f * 20, 1e-3f);
    EXPECT_NEAR(label->GetRect().height, 40, 1e-3f);

    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    Step();
    EXPECT_NEAR(label->GetRect().width, 0, 1e-3f) << "a text has no minimum width";

    // A scroll list's content: a column that grows with its rows.
    RectTransform* content = MakeRect("Content", canvas, {0, 0, 300, 0});
    auto* column = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({0, 0, 10, 10});
    column->SetSpacing(4);
    // The group computes the preferred height and the fitter applies it to the same rect, so the
    // zero starting height doesn't matter.
    content->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) {
        Child(content, "Row" + std::to_string(i), {1, 1})
            ->GetGameObject()
            ->AddComponent<LayoutElement>()
            ->SetPreferredHeight(50);
    }
    Step();
    // Padding, rows and the gaps between them: 10 + 150 + 8 + 10 = 178. A fourth row adds its 50
    // and one more gap for 232, and hiding a row takes both away again.
    EXPECT_NEAR(content->GetRect().height, 10 + 3 * 50 + 2 * 4 + 10, 1e-3f);
    Child(content, "Row3", {1, 1})->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    Step();
    EXPECT_NEAR(content->GetRect().height, 10 + 4 * 50 + 3 * 4 + 10, 1e-3f) << "a new row grows the content";
    content->GetChild(0)->GetGameObject()->SetActive(false);
    Step();
    EXPECT_NEAR(content->GetRect().height, 10 + 3 * 50 + 2 * 4 + 10, 1e-3f) << "a hidden row shrinks it";
}

// Height passes upwards through two groups: label to row, row to column, and finally the fitter on
// the column. Each row is as tall as its text, 30 at first, so the column is 60; the two-line
// label makes its row 60 and the column 30 + 60 = 90.
TEST_F(LayoutGroupTest, NestedGroupsSizeFromTheInnermostText) {
    RectTransform* content = MakeRect("Content", canvas, {0, 0, 500, 0});
    auto* column = content->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetChildForceExpandHeight(false);
    content->GetGameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    std::vector<Text*> labels;
    for (int i = 0; i < 2; ++i) {
        RectTransform* row = Child(content, "Row" + std::to_string(i), {1, 1});
        row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        Text* label = Child(row, "Label", {1, 1})->GetGameObject()->AddComponent<Text>();
        label->SetFontSize(30);
        label->SetText("x");
        labels.push_back(label);
    }
    Step();
    EXPECT_NEAR(content->GetRect().height, 60, 1e-3f);
    labels[1]->SetText("two\nlines");
    Step();
    EXPECT_NEAR(content->GetRect().height, 90, 1e-3f) << "a deep text change reaches the top of the chain";
    // The second row is the lowest, so its y of 0 also relies on the content growing upwards from
    // a fixed lower edge.
    ExpectPlaced(labels[1]->GetRectTransform(), {0, 0, 500, 60}, "second row's label fills its row");
}

TEST_F(LayoutGroupTest, GroupBelowAPlainChildIsLaidOutInTheSameFrame) {
    RectTransform* column = MakeRect("Column", canvas, {0, 0, 400, 400});
    column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    RectTransform* panel = Child(column, "Panel", {1, 1}); // no layout role of its own
    RectTransform* inner = MakeRect("Inner", panel, {0, 0, 0, 0});
    // Stretched anchors tie the inner row to the panel's size. Its width is thus known only after
    // the column has sized the panel, which forces the outer group to be laid out first.
    inner->SetAnchors({0, 0}, {1, 1});
    inner->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    RectTransform* cell = Child(inner, "Cell", {1, 1});
    Step();
    ExpectPlaced(cell, {0, 0, 400, 400}, "the inner row filled the panel the column sized");
    // Now only the column is dirty; the inner row learns of its new size from the column's own rebuild.
    column->SetSizeDelta({300, 400});
    Step();
    ExpectPlaced(cell, {0, 0, 300, 400}, "the inner row followed the column's resize");
}

TEST_F(LayoutGroupTest, ForceRebuildLayoutsImmediatelyAndTheFrameRebuildsOnlyWhatChanged) {
    RectTransform* column = MakeRect("Column", canvas, {0, 0, 200, 200});
    column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    RectTransform* a = Child(column, "A", {1, 1});
    // Adding the group only queues work, so the child still has its starting width. Code that
    // needs positions within the same frame has to force the rebuild.
    EXPECT_EQ(Placed(a).width, 1) << "nothing moves before the canvas update";
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ExpectPlaced(a, {0, 0, 200, 200}, "laid out at once");
    // Runs whatever is still queued, so that the pending count below starts from zero and the next
    // change can be counted alone.
    Step();
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 0);
    // The change is made on the child, but the group owns its size. One rebuild gets queued, and
    // the Step overwrites the 5x5 with the full 200x200.
    a->SetSizeDelta({5, 5}); // a child resized by hand is put back by the group
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 1);
    Step();
    ExpectPlaced(a, {0, 0, 200, 200}, "restored in the next frame");
}

} // namespace
} // namespace engine
