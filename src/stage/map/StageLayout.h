#pragma once

#include "stage/map/StageMapData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dataset {
struct StageInfoGameData;
}

// Reads and checks a stage layout before anything of it is built or saved, so one bad file never takes the
// player's stage away: a refused layout leaves the caller free to keep the stage it has.
class StageLayout {
public:
    StageLayout() = delete;

    // The layout of the stage key ("Tables/stage/" + key), read and checked; none, with a log line naming the key
    // and the fault, when the key is not a plain stage key, there is no file, the file is not a layout, or Check
    // finds a fault. stageRow, when given, is the row the layout belongs to (its product keys are checked).
    static std::optional<StageMapData> Load(std::string_view stageKey, const Dataset::StageInfoGameData* stageRow);

    // The faults of a layout that would break its build or the stage that runs on it; empty when it is sound:
    // - a record of the wrong list (an employee among the structures or the other way round);
    // - a child-only kind without an integer parent index, or a parent kind with one;
    // - a child whose parent index names no record, or a record of a kind that cannot hold it;
    // - two parent records with the same index, two upgrade stations of one product, or a station whose product
    //   is not one of the stage's;
    // - a cash desk without a queue cell;
    // - no ground, no enter point or no exit point;
    // - an employee job list with a name that is no job type;
    // - a tile name or sprite path that is not a plain content name (tile names are single names; sprite paths
    //   lie under "Sprites/"), or tile lists of different lengths;
    // - camera values that are not finite, a zoom that is not positive, negative clamp extents.
    static std::vector<std::string> Check(const StageMapData& mapData, const Dataset::StageInfoGameData* stageRow);

    // A stage key is letters, digits and '_' only, so it can name nothing but a file of "Tables/stage/".
    static bool IsPlainKey(std::string_view key);
    // A tile name: letters, digits, '_' and '-'.
    static bool IsPlainName(std::string_view name);
    // Empty (no sprite), or "Sprites/" followed by plain names separated by single '/'.
    static bool IsSpritePath(std::string_view path);
};
