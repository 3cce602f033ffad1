#include "engine/backend/TouchTracker.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The first pointer down is finger 0 whatever it is, so the game's mouse reads follow a touch screen's first
// finger; ids are reused only once free, and a repeated press or a move that goes nowhere sends nothing.
TEST(TouchTrackerTest, PointersGetTheLowestFreeFinger) {
    TouchTracker tracker;
    const TouchTracker::Source first{7, 100};
    const TouchTracker::Source second{7, 101};
    EXPECT_EQ(tracker.Press(first, {1, 1}), 0);
    EXPECT_EQ(tracker.Press(second, {2, 2}), 1);
    EXPECT_EQ(tracker.Press(first, {1, 1}), std::nullopt) << "already down";
    EXPECT_EQ(tracker.Press(TouchTracker::kMouse, {3, 3}), 2);

    EXPECT_EQ(tracker.Move(first, {1, 1}), std::nullopt) << "did not move";
    EXPECT_EQ(tracker.Move(first, {4, 1}), 0);
    EXPECT_EQ(tracker.Move({9, 9}, {4, 1}), std::nullopt) << "not down";

    EXPECT_EQ(tracker.Release(first), 0);
    EXPECT_EQ(tracker.Release(first), std::nullopt);
    EXPECT_EQ(tracker.Press({8, 1}, {5, 5}), 0) << "finger 0 is free again";
    EXPECT_TRUE(tracker.IsDown(second));

    auto all = tracker.ReleaseAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], (std::pair<int, Vector2>{1, {2, 2}}));
    EXPECT_EQ(all[1], (std::pair<int, Vector2>{2, {3, 3}}));
    EXPECT_EQ(all[2], (std::pair<int, Vector2>{0, {5, 5}}));
    EXPECT_FALSE(tracker.IsDown(second));
    EXPECT_EQ(tracker.Press(TouchTracker::kMouse, {0, 0}), 0);
}

} // namespace
} // namespace engine
