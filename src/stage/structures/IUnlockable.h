#pragma once

#include <string>

// Something a bought stage upgrade or a grade rise reveals: a customer table, a crafting station, an employee. It
// exists, hidden, from the stage build; Unlock reveals it through an unlock box, UnlockImmediate at once (saved
// upgrades at stage entry, stations unlocked at load).
class IUnlockable {
public:
    virtual ~IUnlockable() = default;

    // The layout key the unlocking row names.
    virtual const std::string& Key() const = 0;
    virtual void Unlock() = 0;
    virtual void UnlockImmediate() = 0;
};
