#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"

#include <string>
#include <string_view>

namespace Dataset {

// A named tuning constant. The keys the game reads are listed in ConstInfoKey.
struct ConstInfoGameData : Table::GameData<ConstInfoGameData>, Table::KeyedRow<std::string> {
    float value = 0;
    std::string text;

    // A missing key writes the table's error line and gives 0 or "", so a forgotten constant is visible in the log
    // but does not stop the game.
    static float GetValue(std::string_view key);
    static std::string GetText(std::string_view key);

    static const engine::FieldList<ConstInfoGameData>& Fields();
};

} // namespace Dataset
