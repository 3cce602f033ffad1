#pragma once

#include <string>

namespace Table {

// A row with a description the player reads: the localisation key "descriptionKey" and, derived, its text (the
// row lists both in its own field list, "description" read-only).
struct DescribedRow {
    std::string descriptionKey;

    // The text of descriptionKey in the current language; the key itself, with a warning, when it has none.
    std::string description() const;
};

} // namespace Table
