#include "foundation/util/OrderedMap.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Utils {
namespace {

// The stored currency and item lists follow this order; a map that sorted or hashed its iteration would reorder
// every player's save and the lists on screen.
TEST(OrderedMapTest, IteratesInInsertionOrderAndKeepsTheFirstValueOfAKey) {
    OrderedMap<std::string, int> map;
    EXPECT_TRUE(map.emplace("gem", 1).second);
    EXPECT_TRUE(map.emplace("coin", 2).second);
    EXPECT_TRUE(map.emplace("eventStar", 3).second);
    const auto again = map.emplace("coin", 9);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second, 2);

    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key + "=" + std::to_string(value));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"gem=1", "coin=2", "eventStar=3"}));
    EXPECT_EQ(map.find("eventStar")->second, 3);
    EXPECT_EQ(map.find("ruby"), map.end());
    EXPECT_TRUE(map.contains("gem"));
    EXPECT_EQ(map.at("coin"), 2);
    EXPECT_THROW((void)map.at("ruby"), std::out_of_range);

    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.emplace("coin", 4).second);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second, 4);
}

} // namespace
} // namespace Utils
