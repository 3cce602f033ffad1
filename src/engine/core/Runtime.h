#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The one place every process-wide static is reset. Each static registers its own reset beside its code:
//
//     namespace { const bool registered = engine::Runtime::RegisterReset("Observer", [] { Observer::Reset(); }); }
//
// Runtime::Reset runs them all; the engine's start, the game host and the test fixtures call it, so no list of
// statics is kept anywhere else. Resets run in registration order within a phase; a reset must not rely on
// another static's state, since registration order across files is not fixed.
class Runtime {
public:
    // Engine statics reset first, then the SDK stand-ins, then the game's services.
    enum class Phase { Engine, Sdk, Game };

    // Returns true so it can initialise a namespace-scope constant. Registering one name twice keeps the first.
    static bool RegisterReset(const std::string& name, std::function<void()> reset, Phase phase = Phase::Game);
    // Runs every registered reset: engine, then SDK, then game.
    static void Reset();
    static std::vector<std::string> RegisteredNames();
};

} // namespace engine
