#pragma once

#include <gtest/gtest.h>

namespace testing_support {

// For tests that need no engine run (formats, clocks, resources): every process-wide static is at its default
// before the test and is put back after it, whatever the test changed.
class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testing_support
