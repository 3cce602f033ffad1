/*
 * Starts a headless engine on a temporary data folder for each test and drives it frame by frame.
 * The engine gets only a raw pointer to the backend, so TearDown shuts it down before freeing the
 * backend and the folder.
 */
#include "support/EngineFixture.h"

#include "engine/core/Random.h"
#include "engine/time/Clock.h"

namespace testing_support {

void EngineFixture::SetUp() {
    dataDir = std::make_unique<TempDir>("tindleby-data");
    dataDirString = dataDir->String();
    engine::EngineOptions options;
    options.dataDir = dataDirString;
    options.contentDir = TINDLEBY_CONTENT_DIR;
    // Every static back to its default and the store open: whatever the test before left behind is gone.
    ASSERT_TRUE(engine::Engine::Initialize(options));
    backend = std::make_unique<engine::HeadlessBackend>(
        std::make_shared<engine::ManualClock>(StartTime(), engine::TimeSpan::Zero()));
    engine::Engine::SetBackend(backend.get());
    engine::Random::InitState(kSeed);
}

bool EngineFixture::RestartEngine(const std::string& contentDir) {
    engine::EngineOptions options;
    options.dataDir = dataDirString;
    options.contentDir = contentDir;
    if (!engine::Engine::Initialize(options)) {
        return false;
    }
    engine::Clock::Set(backend->SharedClock());
    engine::Engine::SetBackend(backend.get());
    engine::Random::InitState(kSeed);
    return true;
}

void EngineFixture::TearDown() {
    engine::Engine::Shutdown();
    backend.reset();
    dataDir.reset();
}

void EngineFixture::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        engine::Engine::Step(dt);
    }
}

void EngineFixture::StepSeconds(double seconds, double dt) {
    // Rounds up to whole frames, yet forgives tiny division errors: at 1/60 s, 0.2 s gives 12
    // frames and 0.21 s (12.6) gives 13.
    int frames = static_cast<int>(seconds / dt + 0.999999);
    Step(frames, dt);
}

// The predicate is tested before the first frame and once more after the last, so one that already
// holds costs no frame.
bool EngineFixture::StepUntil(const std::function<bool()>& predicate, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) {
            return true;
        }
        engine::Engine::Step(dt);
    }
    return predicate();
}

} // namespace testing_support
