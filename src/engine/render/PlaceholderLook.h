#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace engine {

// How a sprite without a picture is drawn: a rectangle in a colour of its own, tinted by the renderer, with the
// initials of its name on it, so every kind of sprite can be told apart before its art exists.
class PlaceholderLook {
public:
    // Up to three letters or digits, upper case: the first of each word of the name's last path part, where words
    // are split at anything that is not a letter or digit, at a capital after a small letter and where letters
    // and digits meet. "Sprites/Stage/CashDesk" gives "CD", "chair_left_2" "CL2", "" and "__" give "?".
    static std::string Initials(std::string_view name);
    // A stable, fairly light colour picked from the name, so the same sprite always looks the same.
    static Color ColorOf(std::string_view name);
    // Black or white, whichever reads better on the colour.
    static Color LabelColorOn(Color background);
};

} // namespace engine
