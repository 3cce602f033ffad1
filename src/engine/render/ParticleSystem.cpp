/*
 * Drives an emitter through its states with two flags, playing and paused, and a countdown of the
 * seconds its last particles have left. The public calls only change that state; Update scales the
 * frame time and hands it to Simulate, which ends the emission, runs the countdown and calls
 * Finish once nothing is alive. Play arms finishPending, so the stop action runs once per play.
 * Stop and Clear do not run it themselves: it comes with the next Simulate that finds the system
 * dead.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <class F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& call) {
    call(*this);
    if (!withChildren) {
        return;
    }
    // The list may hold this system too, and a second call on it is avoided by the check below.
    for (ParticleSystem* child : GetGameObject()->GetComponentsInChildren<ParticleSystem>()) {
        if (child != this) {
            call(*child);
        }
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        // Resuming returns before time is reset. A system paused after its emission ended only
        // lets its last particles go on; it takes another Play to start it anew.
        if (system.paused) {
            system.paused = false;
            return;
        }
        if (system.playing) {
            return;
        }
        system.playing = true;
        system.time = 0;
        system.finishPending = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        // A paused system counts as alive, so pausing a dead one would bring it back to life for
        // IsAlive.
        if (system.IsAliveSelf()) {
            system.paused = true;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    ForSelfAndChildren(withChildren, [stopBehavior](ParticleSystem& system) {
        system.paused = false;
        // Only a playing system gets a new countdown. Without the check a second Stop would give
        // the dying particles their full lifetime again.
        if (system.playing) {
            system.playing = false;
            system.time = 0;
            system.particlesLeft = std::max(system.startLifetime, 0.0f);
        }
        // Outside the check above, so a system that had already stopped can still be cleared.
        if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            system.particlesLeft = 0;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // A system that is playing stays alive after this, as the playing flag is not touched.
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.particlesLeft = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (IsAliveSelf()) {
        return true;
    }
    if (!withChildren) {
        return false;
    }
    auto systems = GetGameObject()->GetComponentsInChildren<ParticleSystem>();
    return std::any_of(systems.begin(), systems.end(), [](const ParticleSystem* s) { return s->IsAliveSelf(); });
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        // Starts this system alone; the ones below have an OnEnable and a playOnAwake of their
        // own.
        Play(false);
    }
}

void ParticleSystem::Update() {
    // The member Time() hides the class inside this scope.
    const float delta = useUnscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // A negative speed counts as 0, so time cannot run backwards.
    Simulate(delta * std::max(simulationSpeed, 0.0f));
}

void ParticleSystem::Simulate(float deltaTime) {
    if (paused) {
        return;
    }
    if (playing) {
        time += deltaTime;
        if (time >= duration) {
            if (loop) {
                // Keeps the remainder: with duration 2, a step from 1.9 to 2.2 goes on at 0.2. A
                // duration of 0 is kept away from fmod, which would give NaN.
                time = duration > 0 ? std::fmod(time, duration) : 0;
            } else {
                // The last particles came out at the end of the duration; the overshoot is part of their life.
                const float overshoot = time - std::max(duration, 0.0f);
                playing = false;
                time = std::max(duration, 0.0f);
                // With duration 5 and lifetime 2, a step from 4.9 to 5.2 overshoots by 0.2 and
                // leaves 1.8 seconds.
                particlesLeft = std::max(startLifetime - overshoot, 0.0f);
            }
        }
    } else if (particlesLeft > 0) {
        particlesLeft = std::max(particlesLeft - deltaTime, 0.0f);
    }
    if (finishPending && !IsAliveSelf()) {
        Finish();
    }
}

void ParticleSystem::Finish() {
    // Cleared before the action, so that a Play reached from within it can arm the flag again
    // without losing it here.
    finishPending = false;
    switch (stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            GetGameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            GameObject::Destroy(GetGameObject());
            break;
    }
}

const FieldList<ParticleSystem>& ParticleSystem::Fields() {
    static const auto list = FieldList<ParticleSystem>()
                                 .Add("duration", &ParticleSystem::duration)
                                 .Add("loop", &ParticleSystem::loop)
                                 .Add("playOnAwake", &ParticleSystem::playOnAwake)
                                 .Add("startLifetime", &ParticleSystem::startLifetime)
                                 .Add("simulationSpeed", &ParticleSystem::simulationSpeed)
                                 .Add("useUnscaledTime", &ParticleSystem::useUnscaledTime)
                                 .Add("stopAction", &ParticleSystem::stopAction);
    return list;
}

} // namespace engine
