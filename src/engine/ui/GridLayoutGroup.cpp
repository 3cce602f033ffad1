/*
 * Sizes and places children in a grid of equal cells. The two CalculateLayoutInput methods report
 * the space wanted, then SetCellsAlongAxis writes sizes in the horizontal pass and both
 * coordinates in the vertical one. The horizontal steps must come before the vertical ones,
 * because a flexible grid derives its row count from the width the group has by then. Both stages
 * share CeilDiv and FittingCount, so the reported height and the placement agree on the column
 * count.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// Division rounded up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. No children give 0.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}

} // namespace

void GridLayoutGroup::SetConstraintCount(int value) {
    if (value < 1) {
        Log::Warning("GridLayoutGroup on {}: constraint count {} raised to 1", Name(), value);
        // The count later serves as a divisor when children are split into lines, so zero must
        // never be stored.
        value = 1;
    }
    SetProperty(constraintCount, value);
}

// A row of n cells has n - 1 gaps, so one gap is added to the space before dividing: 320 wide with
// cells of 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1 even when no cell
// fits, and INT_MAX stands for no limit when cells take up no room.
int GridLayoutGroup::FittingCount(float available, int pad, float cell, float gap) const {
    if (cell + gap <= 0) {
        return INT_MAX;
    }
    // The small slack keeps an exact fit from losing a cell to rounding.
    return std::max(1, Mathf::FloorToInt((available - static_cast<float>(pad) + gap + 0.001f) / (cell + gap)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren.size());
    int minColumns;
    int preferredColumns;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount);
    } else {
        // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
        // ask for 4 columns, which with cells of 100, gaps of 10 and no padding is 4 * 110 - 10 =
        // 430.
        minColumns = 1;
        preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(count)));
    }
    float pad = static_cast<float>(Padding().Horizontal());
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // Reads the current width, so the group must already have been sized horizontally.
        float width = GetRectTransform() != nullptr ? GetRectTransform()->GetRect().width : 0;
        int columns = FittingCount(width, Padding().Horizontal(), cellSize.x, spacing.x);
        // With no limit everything fits in one row. This is tested first because adding INT_MAX
        // inside CeilDiv would overflow.
        minRows = columns == INT_MAX ? 1 : CeilDiv(count, columns);
    }
    float space =
        static_cast<float>(Padding().Vertical()) + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    // Sizes go in the horizontal pass and positions in the vertical one: only then is the group's own width known.
    if (axis == 0) {
        for (RectTransform* child : rectChildren) {
            // Both anchors sit at the parent's top-left corner, so the size delta is the child's
            // actual size.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    int count = static_cast<int>(rectChildren.size());
    RectTransform* self = GetRectTransform();
    // An empty grid must leave here: the clamps below would otherwise have an upper bound under
    // their lower one.
    if (count == 0 || self == nullptr) {
        return;
    }
    Rect rect = self->GetRect();
    int columns = 1;
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = constraintCount;
        rows = std::max(1, CeilDiv(count, columns));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
        columns = std::max(1, CeilDiv(count, rows));
    } else {
        columns = FittingCount(rect.width, Padding().Horizontal(), cellSize.x, spacing.x);
        rows = FittingCount(rect.height, Padding().Vertical(), cellSize.y, spacing.y);
    }

    // Relies on the order of the Corner enum: odd values are on the right, and values from 2 up
    // are at the bottom.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis;
    int usedColumns;
    int usedRows;
    if (startAxis == Axis::Horizontal) {
        // Only cells that can be occupied count towards the aligned block. With 5 children and
        // room for 3 columns and 4 rows, 3 columns and 2 rows are used.
        perMainAxis = columns;
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, std::max(1, CeilDiv(count, perMainAxis)));
    } else {
        perMainAxis = rows;
        usedRows = std::clamp(rows, 1, count);
        usedColumns = std::clamp(columns, 1, std::max(1, CeilDiv(count, perMainAxis)));
    }

    Vector2 required{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                     static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    const int mainAxis = startAxis == Axis::Horizontal ? 0 : 1;
    const int fullLength = mainAxis == 0 ? usedColumns : usedRows;
    const int lineCount = CeilDiv(count, perMainAxis);
    for (int i = 0; i < count; ++i) {
        const int line = i / perMainAxis;
        int along = i % perMainAxis;
        const int cellsInLine = std::min(perMainAxis, count - line * perMainAxis);
        const int placedLength = PlacedLineLength(line, lineCount, cellsInLine, fullLength);
        float mainStart = mainAxis == 0 ? start.x : start.y;
        // A line placed shorter than the full length gets its own start offset, so it is aligned
        // by its own extent instead of the block's.
        if (placedLength != fullLength) {
            const float cell = mainAxis == 0 ? cellSize.x : cellSize.y;
            const float gap = mainAxis == 0 ? spacing.x : spacing.y;
            mainStart = GetStartOffset(mainAxis, static_cast<float>(placedLength) * cell +
                                                     static_cast<float>(placedLength - 1) * gap);
        }
        if ((mainAxis == 0 ? cornerX : cornerY) == 1) {
            // Mirrors within the placed length. In a full line of 3 filled from the right,
            // position 0 becomes 2, so a short last line stays against the right edge.
            along = placedLength - 1 - along;
        }
        int across = line;
        if ((mainAxis == 0 ? cornerY : cornerX) == 1) {
            across = (mainAxis == 0 ? usedRows : usedColumns) - 1 - across;
        }
        // Turns line-relative positions back into column and row, since a vertical start axis
        // swaps their roles.
        const int x = mainAxis == 0 ? along : across;
        const int y = mainAxis == 0 ? across : along;
        const float startX = mainAxis == 0 ? mainStart : start.x;
        const float startY = mainAxis == 1 ? mainStart : start.y;
        RectTransform* child = rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

const FieldList<GridLayoutGroup>& GridLayoutGroup::Fields() {
    // Built once, on first use. Entries go through the setters, so a constraint count set through
    // this list also gets the minimum of 1.
    static const auto list =
        FieldList<GridLayoutGroup>()
            .Include(LayoutGroup::Fields())
            .Property("startCorner", &GridLayoutGroup::StartCorner, &GridLayoutGroup::SetStartCorner)
            .Property("startAxis", &GridLayoutGroup::StartAxis, &GridLayoutGroup::SetStartAxis)
            .Property("cellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize)
            .Property("spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing)
            .Property("constraint", &GridLayoutGroup::GetConstraint, &GridLayoutGroup::SetConstraint)
            .Property("constraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
    return list;
}

} // namespace engine
