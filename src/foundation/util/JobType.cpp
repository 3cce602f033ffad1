/*
 * Writes a JobType flag set as text by walking the enum's named entries.
 */
#include "foundation/util/JobType.h"

std::string JobTypeName(JobType type) {
    if (type == JobType::None) {
        return "None";
    }
    std::string name;
    for (const engine::EnumEntry<JobType>& entry : engine::EnumEntries<JobType>()) {
        // HasAllFlags accepts None for every set, so without the first test "None" would join each
        // list.
        if (entry.value == JobType::None || !HasAllFlags(type, entry.value)) {
            continue;
        }
        if (!name.empty()) {
            name += ", ";
        }
        name += entry.name;
    }
    return name;
}
