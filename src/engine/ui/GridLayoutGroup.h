#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/EnumTraits.h"
#include "engine/ui/LayoutGroup.h"

#include <string_view>

namespace engine {

// Children in equal cells, filled along the start axis from the start corner. The column (or row) count comes
// from the constraint, or, when flexible, from how many cells fit in the group's rect.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    TINDLEBY_MEMBER_ENUM(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight)
    enum class Axis { Horizontal, Vertical };
    TINDLEBY_MEMBER_ENUM(Axis, Horizontal, Vertical)
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    TINDLEBY_MEMBER_ENUM(Constraint, Flexible, FixedColumnCount, FixedRowCount)

    std::string_view TypeName() const override { return "GridLayoutGroup"; }
    static const FieldList<GridLayoutGroup>& Fields();

    Corner StartCorner() const { return startCorner; }
    void SetStartCorner(Corner value) { SetProperty(startCorner, value); }
    Axis StartAxis() const { return startAxis; }
    void SetStartAxis(Axis value) { SetProperty(startAxis, value); }
    Vector2 CellSize() const { return cellSize; }
    void SetCellSize(Vector2 value) { SetProperty(cellSize, value); }
    Vector2 Spacing() const { return spacing; }
    void SetSpacing(Vector2 value) { SetProperty(spacing, value); }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint value) { SetProperty(constraint, value); }
    int ConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int value); // at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    // How many cells' width (along the start axis) the line is placed as, by the child alignment. Every line of
    // the standard grid is placed as a full line, fullLength; a subclass may place a shorter line by its own
    // cellsInLine.
    virtual int PlacedLineLength(int lineIndex, int lineCount, int cellsInLine, int fullLength) const {
        (void)lineIndex;
        (void)lineCount;
        (void)cellsInLine;
        return fullLength;
    }

private:
    void SetCellsAlongAxis(int axis);
    int FittingCount(float available, int pad, float cell, float gap) const;

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

} // namespace engine
