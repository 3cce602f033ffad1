/*
 * Puts a simulated clock in as the engine's clock for the backend's lifetime and moves it forward
 * by the unscaled time gone since the last PollInput. Backends that overlap must be destroyed in
 * reverse order, since each puts back the clock it found.
 */
#include "engine/backend/HeadlessBackend.h"

#include "engine/render/Screen.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/SystemClock.h"
#include "engine/time/Time.h"

namespace engine {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(std::make_shared<ManualClock>()) {}

HeadlessBackend::HeadlessBackend(std::shared_ptr<ManualClock> c) : clock(std::move(c)) {
    previous = Clock::Set(clock);
}

HeadlessBackend::~HeadlessBackend() {
    Clock::Set(previous);
}

void HeadlessBackend::PollInput() {
    // The double frame clock, not the float delta, so a long run does not drift.
    double now = Time::UnscaledTime();
    clock->Advance(TimeSpan::FromSeconds(now - lastUnscaled));
    lastUnscaled = now;
}

void HeadlessBackend::ClampToRealTime(const DateTime& realUtcNow) {
    if (clock->UtcNow() > realUtcNow) {
        clock->SetUtcNow(realUtcNow);
    }
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    SoftwareRenderer painter;
    std::shared_ptr<Texture2D> picture = painter.RenderScreen(Screen::Width(), Screen::Height(), TextureFormat::RGB24);
    return picture != nullptr && picture->SavePng(path);
}

// Reads SystemClock directly, because the engine's current clock is the simulated one being
// clamped.
void HeadlessBackend::BeforeQuit() {
    ClampToRealTime(SystemClock().UtcNow());
}

} // namespace engine
