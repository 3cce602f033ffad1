#include "support/RuntimeFixture.h"

#include "engine/core/Engine.h"

namespace testing_support {

// Shutdown serves a run that never started as well: it leaves every static at its default.
void RuntimeFixture::SetUp() {
    engine::Engine::Shutdown();
}

void RuntimeFixture::TearDown() {
    engine::Engine::Shutdown();
}

} // namespace testing_support
