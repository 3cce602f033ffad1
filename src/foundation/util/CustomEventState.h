#pragma once

#include "engine/core/EnumTraits.h"
#include "engine/core/Event.h"

#include <limits>

// Counted runs of player actions. A name holding "Continuous" counts only quick bursts (ContinuousEventState).
enum class CustomObservingEvent { ContinuousUpgradeProduct = 0, ContinuousUpgradeShop = 1 };
TINDLEBY_ENUM(CustomObservingEvent, ContinuousUpgradeProduct, ContinuousUpgradeShop)

// One integer counter of CustomEventObserver. Every change goes through the virtual SetValue, which stores the
// value and tells the listeners. Listeners add and remove themselves (the coin ad button does, on create and
// destroy), also from inside a call.
class CustomEventState {
public:
    explicit CustomEventState(CustomObservingEvent eventType) : type(eventType) {}
    virtual ~CustomEventState() = default;
    CustomEventState(const CustomEventState&) = delete;
    CustomEventState& operator=(const CustomEventState&) = delete;

    int value = 0;

    CustomObservingEvent EventType() const { return type; }
    engine::Event<int>& OnChangeValue() { return onChangeValue; }

    virtual void SetValue(int changedValue);
    // One step up or down, held at the ends of the int range rather than overflowing.
    void IncreaseValue() { SetValue(value < std::numeric_limits<int>::max() ? value + 1 : value); }
    void DecreaseValue() { SetValue(value > std::numeric_limits<int>::min() ? value - 1 : value); }
    void Reset() { SetValue(0); }

protected:
    void Notify() { onChangeValue.Invoke(value); }

private:
    CustomObservingEvent type;
    engine::Event<int> onChangeValue;
};
