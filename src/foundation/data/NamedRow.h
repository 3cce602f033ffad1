#pragma once

#include <string>

namespace Table {

// A row with a name the player sees: the localisation key "nameKey" and, derived, its text (the row lists both in
// its own field list, "name" read-only).
struct NamedRow {
    std::string nameKey;

    // The text of nameKey in the current language; the key itself, with a warning, when the language has none.
    std::string name() const;
};

} // namespace Table
