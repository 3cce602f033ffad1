#pragma once

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testing_support {

// Base fixture for tests that run the frame loop: a fresh engine (every process-wide static at its default), data
// folder and open preference store per test, the headless backend with a wall clock fixed at kStartTime (local = UTC)
// that advances with frames, a seeded random source, frames of 1/60 s, and helpers to step frames or run until
// something happens.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr uint32_t kSeed = 20261226;
    static engine::DateTime StartTime() { return engine::DateTime(2026, 6, 15, 10, 0, 0); }

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1, double dt = kFrame);
    // Steps whole frames until at least this much unscaled time has passed.
    void StepSeconds(double seconds, double dt = kFrame);
    // Steps until the predicate holds; false if it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 600, double dt = kFrame);
    // A new run in this process, as a restarted game makes one: every static reset and the store reopened on the
    // same data folder, with this content folder; the fixture's backend, clock and seed are put back. False when the
    // engine did not start.
    bool RestartEngine(const std::string& contentDir = TINDLEBY_CONTENT_DIR);

    const std::string& DataDir() const { return dataDirString; }
    engine::ManualClock& WallClock() { return backend->Clock(); }

    std::unique_ptr<TempDir> dataDir;
    std::string dataDirString;
    std::unique_ptr<engine::HeadlessBackend> backend;
};

} // namespace testing_support
