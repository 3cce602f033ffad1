/*
 * A single mutex-guarded slot holds the clock for the whole process; readers take a shared pointer
 * out of it, so a clock being replaced stays alive while one is still using it. The registered
 * reset puts a fresh system clock back.
 */
#include "engine/time/Clock.h"

#include "engine/core/Runtime.h"
#include "engine/time/SystemClock.h"

#include <mutex>

namespace engine {
namespace {

struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
};

ClockSlot& Slot() {
    static ClockSlot slot;
    return slot;
}

const bool registered = Runtime::RegisterReset(
    "Clock", [] { Clock::Set(nullptr); }, Runtime::Phase::Engine);

} // namespace

std::shared_ptr<IClock> Clock::Current() {
    ClockSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.clock;
}

std::shared_ptr<IClock> Clock::Set(std::shared_ptr<IClock> clock) {
    if (!clock) {
        clock = std::make_shared<SystemClock>();
    }
    ClockSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // After the swap the parameter holds the previous clock, which is handed to the caller.
    slot.clock.swap(clock);
    return clock;
}

} // namespace engine
