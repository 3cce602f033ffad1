/*
 * Walks the value with its own stack of nodes and depths. Each array or object counts as one level
 * even when empty, so [[], 1] gives 2.
 */
#include "engine/assets/JsonDepth.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace engine {

std::size_t JsonNestingDepth(const nlohmann::json& value, std::size_t limit) {
    std::size_t deepest = 0;
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) {
            continue;
        }
        const std::size_t inner = depth + 1;
        deepest = std::max(deepest, inner);
        // Checked before the children are pushed, so nothing below the first level past the limit
        // is visited.
        if (deepest > limit) {
            return limit + 1;
        }
        for (const nlohmann::json& child : *node) {
            pending.emplace_back(&child, inner);
        }
    }
    return deepest;
}

} // namespace engine
