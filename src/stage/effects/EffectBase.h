#pragma once

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "stage/effects/IPoolObject.h"

// A pooled effect that plays its own animator once and then gives itself back: Play waits for the state tagged
// "show" to run to its end. Each take starts a new wait token, so a wait left from the effect's previous use can
// never release it while it is in use again.
class EffectBase : public engine::Component, public IPoolObject {
public:
    engine::Component& PoolComponent() override { return *this; }
    // New wait token (the old one is cancelled) and the animator back to its start.
    void Reset() override;

    // Release once the "show" state has played; without an animator at once.
    virtual void Play();
    // Ends the running wait, then back to the running stage's pool (switched off without one).
    void Release();

    engine::Animator* GetAnimator() const { return animator.Get(); }

protected:
    // The creation step: the object's own animator.
    void Awake() override;
    bool WantsFrameCallbacks() const override { return false; }

    engine::Ref<engine::Animator> animator;
    engine::CancellationSource tokenSource;
};
