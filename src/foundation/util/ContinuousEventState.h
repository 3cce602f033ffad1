#pragma once

#include "engine/time/DateTime.h"
#include "foundation/util/CustomEventState.h"

// A counter of bursts: each change within 10 s of the one before takes the new value, a change after a longer
// pause (or the first ever) restarts at 0. So three level-ups 2 s apart count 0, 1, 2, and one 15 s later 0.
// Time is the wall clock's local time, so tests move it by hand.
class ContinuousEventState : public CustomEventState {
public:
    static constexpr double BurstSeconds = 10;

    using CustomEventState::CustomEventState;

    engine::DateTime lastChangedDate = engine::DateTime::MinValue();

    void SetValue(int changedValue) override;
};
