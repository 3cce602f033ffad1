#include "ui/widgets/CenterGridLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::GridLayoutGroup;
using engine::TextAnchor;

// Cells of 100 with a gap of 10 in a 1000-wide group: a full line of four is 430 wide.
class CenterGridLayoutGroupTest : public testing_support::UiFixture {
protected:
    template <class Grid>
    std::vector<engine::Vector2> Place(int cells, int perLine, TextAnchor alignment,
                                       GridLayoutGroup::Axis axis = GridLayoutGroup::Axis::Horizontal) {
        engine::RectTransform* canvas = MakeCanvas("Canvas" + std::to_string(++made));
        engine::RectTransform* group = MakeRect("Grid", canvas, {0, 0, 1000, 1000});
        auto* grid = group->GetGameObject()->AddComponent<Grid>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetStartAxis(axis);
        grid->SetConstraint(axis == GridLayoutGroup::Axis::Horizontal ? GridLayoutGroup::Constraint::FixedColumnCount
                                                                      : GridLayoutGroup::Constraint::FixedRowCount);
        grid->SetConstraintCount(perLine);
        grid->SetChildAlignment(alignment);
        std::vector<engine::RectTransform*> children;
        for (int i = 0; i < cells; ++i) {
            children.push_back(MakeRect("Cell" + std::to_string(i), group, {0, 0, 10, 10}));
        }
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
        std::vector<engine::Vector2> positions;
        for (engine::RectTransform* child : children) {
            positions.push_back(child->AnchoredPosition());
        }
        return positions;
    }
    int made = 0;
};

TEST_F(CenterGridLayoutGroupTest, ShortLastRowIsCentredUnderTheFullRows) {
    // Seven cells, four a row, centred at the upper middle.
    const auto standard = Place<GridLayoutGroup>(7, 4, TextAnchor::UpperCenter);
    const auto centred = Place<UI::CenterGridLayoutGroup>(7, 4, TextAnchor::UpperCenter);
    ASSERT_EQ(centred.size(), 7u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(centred[static_cast<size_t>(i)], standard[static_cast<size_t>(i)]) << "full row, cell " << i;
    }
    // Pivot-centred cells: x = left edge. The full row spans 285..715, the row of three 340..660.
    const float firstRowMiddle = (centred[0].x + centred[3].x) / 2;
    const float lastRowMiddle = (centred[4].x + centred[6].x) / 2;
    EXPECT_FLOAT_EQ(lastRowMiddle, firstRowMiddle);
    EXPECT_FLOAT_EQ(centred[4].x, 340);
    EXPECT_FLOAT_EQ(centred[5].x - centred[4].x, 110);
    EXPECT_FLOAT_EQ(centred[4].y, standard[4].y) << "the other axis is the standard one";
    EXPECT_FLOAT_EQ(standard[4].x, standard[0].x) << "the standard grid starts the short row at the full row's edge";
}

TEST_F(CenterGridLayoutGroupTest, LastLineFollowsTheAlignmentForItsOwnLength) {
    struct AlignCase {
        const char* name;
        int cells;
        TextAnchor alignment;
        float lastLineFirstX; // left edge of the last line's first cell
    };
    // Within 1000: a full line of four is 430 wide, a line of two 210, a line of one 100.
    const AlignCase cases[] = {
        {"two left of four, left", 6, TextAnchor::UpperLeft, 0},
        {"two of four, centred", 6, TextAnchor::UpperCenter, 395},
        {"two of four, right", 6, TextAnchor::UpperRight, 790},
        {"one of four, centred", 5, TextAnchor::MiddleCenter, 450},
        {"a full last line, centred", 8, TextAnchor::UpperCenter, 285},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto positions = Place<UI::CenterGridLayoutGroup>(c.cells, 4, c.alignment);
        EXPECT_FLOAT_EQ(positions[4].x, c.lastLineFirstX);
    }
}

TEST_F(CenterGridLayoutGroupTest, VerticalFillCentresTheLastColumn) {
    // Five cells, two a column: the last column holds one cell, centred on the column length.
    const auto positions =
        Place<UI::CenterGridLayoutGroup>(5, 2, TextAnchor::MiddleCenter, GridLayoutGroup::Axis::Vertical);
    const float fullColumnMiddle = (positions[0].y + positions[1].y) / 2;
    EXPECT_FLOAT_EQ(positions[4].y, fullColumnMiddle);
    EXPECT_FLOAT_EQ(positions[4].x - positions[2].x, 110);
}

} // namespace
