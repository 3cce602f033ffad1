/*
 * Keeps one list of components and calls their hooks through Guard, which logs exceptions instead
 * of letting them escape. Awaken leads to Awake and OnEnable; RunPendingStarts then sets started,
 * and the update passes skip a component until that flag is set. Unregister only nulls a slot so
 * that running loops keep their indices. Compact closes the gaps and shifts the slots, so it
 * belongs outside these loops.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// A throwing hook must not take the frame loop down with it; it is logged like a platform script error.
template <class F> void Guard(Component* component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error("{} of {} threw: {}", hook, component->Name(), error.what());
    } catch (...) {
        Log::Error("{} of {} threw an exception of unknown type", hook, component->Name());
    }
}

std::vector<Component*>& Components() {
    static std::vector<Component*> list;
    return list;
}

const bool registered = Runtime::RegisterReset(
    "Lifecycle", [] { Components().clear(); }, Runtime::Phase::Engine);

} // namespace

std::vector<Component*>& Lifecycle::List() {
    return Components();
}

void Lifecycle::Register(Component* component) {
    // A component that declines frame callbacks is never listed, so it gets no Start, pause or
    // quit call from here either.
    if (component->WantsFrameCallbacks()) {
        List().push_back(component);
    }
}

void Lifecycle::Unregister(Component* component) {
    auto& list = List();
    // Destroys are rare next to frames; a linear search keeps the slots stable for loops running now.
    auto it = std::find(list.begin(), list.end(), component);
    if (it != list.end()) {
        *it = nullptr;
    }
}

void Lifecycle::Awaken(Component* component) {
    // Awake may destroy its own component; the handle then reads null and the test below stops
    // before it touches any member.
    Ref<Component> alive(component);
    if (!component->awoken) {
        // Set before the hook runs, so a nested Awaken cannot repeat Awake and a throwing Awake is
        // not retried.
        component->awoken = true;
        Guard(component, "Awake", [&] { component->Awake(); });
    }
    if (alive && component->enabled && component->gameObject->ActiveInHierarchy()) {
        CallEnable(component);
    }
}

void Lifecycle::CallEnable(Component* component) {
    // A component being destroyed can no longer be enabled, while CallDisable has no such test and
    // can still pair an earlier OnEnable.
    if (component->enableCalled || component->destroying) {
        return;
    }
    component->enableCalled = true;
    Guard(component, "OnEnable", [&] { component->OnEnable(); });
}

void Lifecycle::CallDisable(Component* component) {
    if (!component->enableCalled) {
        return;
    }
    // Cleared first, so an OnDisable that leads back here returns at the test above.
    component->enableCalled = false;
    Guard(component, "OnDisable", [&] { component->OnDisable(); });
}

void Lifecycle::CallDestroy(Component* component) {
    if (!component->awoken) {
        return;
    }
    // Clearing the flag also takes the component out of RunPendingStarts and both broadcasts,
    // which test it.
    component->awoken = false;
    Guard(component, "OnDestroy", [&] { component->OnDestroy(); });
}

void Lifecycle::RunPendingStarts() {
    auto& list = List();
    // Index loop: a Start may create components, which get their own Start in this same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* component = list[i];
        // An inactive component keeps started false, so a later pass picks it up once it is active
        // and enabled.
        if (component != nullptr && !component->started && component->awoken && component->IsActiveAndEnabled()) {
            component->started = true;
            Guard(component, "Start", [&] { component->Start(); });
        }
    }
}

template <class F> void Lifecycle::ForEachStarted(F&& call) {
    auto& list = List();
    const size_t count = list.size(); // components made during this phase wait for their Start
    // The second bound covers a list that shrinks during a hook: with count 5, a clear at i = 2
    // ends the loop at i = 3.
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* component = list[i];
        if (component != nullptr && component->started && component->IsActiveAndEnabled()) {
            call(component);
        }
    }
}

void Lifecycle::RunFixedUpdate() {
    ForEachStarted([](Component* c) { Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
}

void Lifecycle::RunUpdate() {
    ForEachStarted([](Component* c) { Guard(c, "Update", [&] { c->Update(); }); });
}

void Lifecycle::RunLateUpdate() {
    ForEachStarted([](Component* c) { Guard(c, "LateUpdate", [&] { c->LateUpdate(); }); });
}

void Lifecycle::BroadcastPause(bool paused) {
    auto& list = List();
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        // Neither started nor enabled is tested here, so a component still waiting for its Start
        // is told too.
        if (c != nullptr && c->awoken && c->gameObject->ActiveInHierarchy()) {
            Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        }
    }
}

void Lifecycle::BroadcastQuit() {
    auto& list = List();
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c != nullptr && c->awoken && c->gameObject->ActiveInHierarchy()) {
            Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        }
    }
}

void Lifecycle::Compact() {
    auto& list = List();
    // std::remove keeps the remaining components in their order, so hooks still run in creation
    // order.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

size_t Lifecycle::Count() {
    auto& list = List();
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](Component* c) { return c != nullptr; }));
}

} // namespace engine
