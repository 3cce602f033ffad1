#include "foundation/util/ContinuousEventState.h"

#include "engine/time/Clock.h"
#include "engine/time/TimeSpan.h"

void ContinuousEventState::SetValue(int changedValue) {
    const engine::DateTime now = engine::Clock::Now();
    const double sinceLast = (now - lastChangedDate).TotalSeconds();
    // A clock set back (a changed device time) does not extend a burst.
    value = sinceLast >= 0 && sinceLast < BurstSeconds ? changedValue : 0;
    lastChangedDate = now;
    Notify();
}
