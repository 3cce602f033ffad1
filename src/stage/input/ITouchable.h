#pragma once

// Something in the stage that a tap triggers: upgrade and crafting stations, unlock boxes, the wandering store.
// Implemented by components whose object has a collider on the "Touchable" layer; when several lie under the
// finger, the highest Priority wins, so touchables that draw in front use their sorting order.
class ITouchable {
public:
    virtual ~ITouchable() = default;

    virtual void OnTouch() = 0;
    // Below 0 a touchable is never chosen.
    virtual int Priority() const { return 0; }
};
