#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/GridLayoutGroup.h"

#include <string_view>

namespace UI {

// The canvas grid, except that its last line places itself by the child alignment as a line of its own length:
// with a centred alignment a shorter last line sits centred under the full lines instead of starting at their edge.
class CenterGridLayoutGroup : public engine::GridLayoutGroup {
public:
    std::string_view TypeName() const override { return "CenterGridLayoutGroup"; }
    static const engine::FieldList<CenterGridLayoutGroup>& Fields();

protected:
    int PlacedLineLength(int lineIndex, int lineCount, int cellsInLine, int fullLength) const override;
};

} // namespace UI
