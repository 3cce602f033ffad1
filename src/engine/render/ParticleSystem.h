#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"

#include <string_view>

namespace engine {

enum class ParticleSystemStopBehavior {
    StopEmitting,         // particles already out live their lifetime
    StopEmittingAndClear, // they go at once
};

// What a system does to its object once it has stopped and its last particle is gone.
enum class ParticleSystemStopAction { None, Disable, Destroy };
TINDLEBY_ENUM(ParticleSystemStopAction, None, Disable, Destroy)

// A particle emitter as the game drives it: play, stop, and ask whether it still shows anything. Particles
// are not simulated one by one headless; the system keeps its playback time and how long its last particles
// have left, which is all the game reads.
//
// Simulation time advances in Update with scaled time (unscaled with useUnscaledTime) times simulationSpeed.
// A non-looping system stops playing once duration has passed; it stays alive while the particles it emitted
// may still live, startLifetime seconds longer. playOnAwake starts it each time it is enabled.
class ParticleSystem : public Component {
public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5; // the longest a particle lives
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    std::string_view TypeName() const override { return "ParticleSystem"; }
    static const FieldList<ParticleSystem>& Fields();

    // Starts from time 0, or resumes a paused system; a playing one goes on untouched.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    // Playing, paused, or with particles still out; with children, any system below counts too.
    bool IsAlive(bool withChildren = true) const;
    // Seconds of simulation since the current play started, within duration (wrapped for a loop).
    float Time() const { return time; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    template <class F> void ForSelfAndChildren(bool withChildren, F&& call);
    bool IsAliveSelf() const { return playing || paused || particlesLeft > 0; }
    void Simulate(float deltaTime);
    void Finish();

    bool playing = false;
    bool paused = false;
    bool finishPending = false; // played since the last stop action
    float time = 0;
    float particlesLeft = 0; // seconds until the last emitted particle dies
};

} // namespace engine
