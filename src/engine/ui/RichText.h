#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Markup of UI text: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name, closed by </color> (nesting allowed),
// and <b>, <i>, <size=N> which are stripped. A colour left open runs to the end. Anything else that looks like a
// tag, including a colour that does not parse or a close without an open, is shown as written, as the player
// would see it, and reported.
class RichText {
public:
    struct Run {
        std::string text;
        std::optional<Color> color; // none: the Text component's own colour
        bool operator==(const Run&) const = default;
    };
    struct Parsed {
        std::string plain;
        std::vector<Run> runs;
        std::vector<std::string> problems;
    };

    static Parsed Parse(std::string_view markup);
    // "#RRGGBB", "#RRGGBBAA" (case-insensitive) or a colour name such as "red" or "orange"; quotes allowed.
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace engine
