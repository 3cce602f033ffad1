/*
 * Overrides the one grid step that gives the length a line is placed by.
 */
#include "ui/widgets/CenterGridLayoutGroup.h"

#include "engine/assets/Reflection.h"

namespace UI {

int CenterGridLayoutGroup::PlacedLineLength(int lineIndex, int lineCount, int cellsInLine, int fullLength) const {
    // Seven cells in lines of three give 3, 3 and 1.
    return lineIndex == lineCount - 1 ? cellsInLine : fullLength;
}

const engine::FieldList<CenterGridLayoutGroup>& CenterGridLayoutGroup::Fields() {
    static const auto list = engine::FieldList<CenterGridLayoutGroup>().Include(engine::GridLayoutGroup::Fields());
    return list;
}

} // namespace UI
