#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <deque>

class IPoolObject;

// The objects of one pool type: those in use sit under EnableGroup, the idle ones under DisableGroup and in
// AvailableList, oldest released first.
struct PoolGroup {
    // An idle object, with a handle that reads null once its component is destroyed.
    struct Entry {
        engine::Ref<engine::Component> component;
        IPoolObject* object = nullptr;

        bool IsAlive() const { return component.IsAlive(); }
    };

    engine::Ref<engine::Transform> EnableGroup;
    engine::Ref<engine::Transform> DisableGroup;
    std::deque<Entry> AvailableList;
};
