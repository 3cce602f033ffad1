#pragma once

#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "stage/effects/AutoRelease.h"

// Gives itself back once the current state of its animator's first layer has played to its end (normalised time
// 1). Without an animator, or one without a controller, there is nothing to show, and it goes back at its first
// frame instead of staying in use for ever.
class AnimationAutoRelease : public AutoRelease {
public:
    std::string_view TypeName() const override { return "AnimationAutoRelease"; }
    static const engine::FieldList<AnimationAutoRelease>& Fields();

    // The animator starts over.
    void Reset() override;

    engine::Animator* GetAnimator() const { return animator.Get(); }

protected:
    // The first animator at or below the object.
    void Awake() override;
    void Update() override;
    bool WantsFrameCallbacks() const override { return true; }

private:
    engine::Ref<engine::Animator> animator;
};
