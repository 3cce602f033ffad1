#include "engine/backend/BackendChoice.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BackendChoiceTest, ADisplayIsANonEmptyDisplayVariable) {
    EXPECT_FALSE(BackendChoice::HasDisplay(nullptr, nullptr));
    EXPECT_FALSE(BackendChoice::HasDisplay("", ""));
    EXPECT_TRUE(BackendChoice::HasDisplay(":0", nullptr));
    EXPECT_TRUE(BackendChoice::HasDisplay(nullptr, "wayland-0"));
}

// Asked for headless, a run never opens a window, whatever the machine has, and says nothing about it.
TEST(BackendChoiceTest, HeadlessWhenAskedFor) {
    std::string note = "stale";
    std::unique_ptr<Backend> backend = BackendChoice::Open({true, false, nullptr}, note);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->IsInteractive());
    EXPECT_TRUE(note.empty());
}

} // namespace
} // namespace engine
