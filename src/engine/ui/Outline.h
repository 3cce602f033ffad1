#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/Shadow.h"

#include <string_view>

namespace engine {

// A shadow drawn four times, at (±x, ±y) of effectDistance, so the graphic gets a border in effectColor.
class Outline : public Shadow {
public:
    std::string_view TypeName() const override { return "Outline"; }
    static const FieldList<Outline>& Fields();
};

} // namespace engine
