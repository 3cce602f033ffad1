#include "engine/backend/HeadlessBackend.h"

#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(std::make_shared<ManualClock>()) {}

HeadlessBackend::HeadlessBackend(std::shared_ptr<ManualClock> c) : clock(std::move(c)) {
    previous = Clock::Set(clock);
}

HeadlessBackend::~HeadlessBackend() { Clock::Set(previous); }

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

} // namespace engine
