#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct EngineOptions;

// The one place every process-wide static is reset and started. Each static registers its own reset beside its
// code:
//
//     namespace { const bool registered = engine::Runtime::RegisterReset("Observer", [] { Observer::Reset(); }); }
//
// Engine::Initialize and Engine::Shutdown run them all; main, the game host and the test fixtures go through
// those two, so no list of statics is kept anywhere else. Resets run in registration order within a phase; a
// reset must not rely on another static's state, since registration order across files is not fixed.
//
// Put the registration in the .cpp that holds the static: the linker keeps that file whenever the static is used,
// while a file holding nothing but a registrar would be dropped from the static library without a word.
//
// Deliberately never reset: the logger (its console level is the program's choice, its captures belong to the
// tests that made them), object instance ids (never reused, so a stale id cannot name an object of a later run)
// and registered component and asset kinds (code, not state).
class Runtime {
public:
    // Engine statics reset first, then the SDK stand-ins, then the game's services.
    enum class Phase { Engine, Sdk, Game };

    // Returns true so it can initialise a namespace-scope constant. Registering one name twice keeps the first.
    static bool RegisterReset(const std::string& name, std::function<void()> reset, Phase phase = Phase::Game);
    // For a static that needs something of the run (the data folder, the content): Engine::Initialize calls it
    // after every reset, with the content folder set and the preference store open. Same ordering rules as
    // resets: a start must not rely on another start.
    static bool RegisterStart(const std::string& name, std::function<void(const EngineOptions&)> start,
                              Phase phase = Phase::Game);

    // Runs every registered reset: engine, then SDK, then game. Engine::Shutdown calls it once no object is
    // left, since a reset may empty a registry that live objects still point into.
    static void Reset();
    // Runs every registered start in the same phase order.
    static void Start(const EngineOptions& options);

    static std::vector<std::string> RegisteredNames();
    static std::vector<std::string> RegisteredStarts();
};

} // namespace engine
