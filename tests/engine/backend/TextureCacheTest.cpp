/*
 * Drives the texture cache with int handles and maker lambdas, so reuse, remembered failures and
 * eviction can be checked without a renderer. A maker runs when its key has no entry yet, and the
 * release callback passed to the constructor collects handles as they leave through ageing, Clear
 * or destruction.
 */
#include "engine/backend/TextureCache.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Stands in for SDL textures: a handle is an int, 0 is a failed load.
struct Counts {
    int made = 0;
    std::vector<int> released;
};

TEST(TextureCacheTest, EachKeyIsMadeOnceAndAFailureIsRemembered) {
    Counts counts;
    {
        TextureCache<int> cache([&](int& handle) { counts.released.push_back(handle); });
        auto make = [&](int value) {
            return [&counts, value] {
                ++counts.made;
                return value;
            };
        };
        EXPECT_EQ(cache.Get("Sprites/A.png", make(11)), 11);
        EXPECT_EQ(cache.Get("Sprites/A.png", make(99)), 11) << "kept, not made again";
        EXPECT_EQ(cache.Get("Sprites/Missing.png", make(0)), 0);
        EXPECT_EQ(cache.Get("Sprites/Missing.png", make(0)), 0);
        EXPECT_EQ(counts.made, 2) << "a missing file is tried once, not every frame";
        EXPECT_EQ(cache.Size(), 2u);
    }
    // The remembered failure comes back too, as handle 0 beside 11, so a release callback also
    // receives failed handles.
    EXPECT_EQ(counts.released.size(), 2u) << "everything is given back when the cache goes";
}

TEST(TextureCacheTest, EntriesUnusedForSomeFramesAreDropped) {
    std::vector<int> released;
    TextureCache<int> cache([&](int& handle) { released.push_back(handle); });
    cache.Get("shown", [] { return 1; });
    cache.Get("gone", [] { return 2; });
    for (int frame = 0; frame < 3; ++frame) {
        cache.NextFrame();
        // Asking again marks the entry as used in this frame. The maker returning 3 does not run,
        // which is why Clear below releases 1.
        cache.Get("shown", [] { return 3; });
        cache.DropUnusedFor(2);
    }
    EXPECT_TRUE(cache.Contains("shown"));
    EXPECT_FALSE(cache.Contains("gone"));
    EXPECT_EQ(released, (std::vector<int>{2}));
    cache.Clear();
    EXPECT_EQ(released, (std::vector<int>{2, 1}));
    EXPECT_EQ(cache.Size(), 0u);
}

} // namespace
} // namespace engine
