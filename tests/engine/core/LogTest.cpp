/*
 * Checks that a LogCapture holds only lines logged during its own lifetime, formatted and with
 * their level.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {

TEST(LogTest, CaptureSeesLinesWhileAliveOnly) {
    Log::Info("before");
    std::vector<LogLine> seen;
    {
        LogCapture capture;
        Log::Warning("watch {}", 42);
        Log::Error("broken {}", "table");
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "watch 42"));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken table"));
        EXPECT_FALSE(capture.Contains("before"));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    }
    // Created after the inner capture has ended, so none of the earlier lines may show up.
    LogCapture later;
    EXPECT_TRUE(later.Lines().empty());
}

} // namespace engine
