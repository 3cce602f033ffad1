/*
 * Stores first, then notifies, even when the value is unchanged.
 */
#include "foundation/util/CustomEventState.h"

void CustomEventState::SetValue(int changedValue) {
    value = changedValue;
    Notify();
}
