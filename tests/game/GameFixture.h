#pragma once

#include "support/EngineFixture.h"

namespace testing_support {

// The engine fixture plus the game's registrations on the shipped content: the game's components and scenes,
// fresh platform stand-ins and self-made managers, and no tables loaded until a context loads them.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "Main" directly (without the start-up scene) and answers its context.
    void LoadMain();
};

} // namespace testing_support
