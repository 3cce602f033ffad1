/*
 * Polls an animator every frame and hands the object back through Release when its state has
 * played out.
 */
#include "stage/effects/AnimationAutoRelease.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"

const engine::FieldList<AnimationAutoRelease>& AnimationAutoRelease::Fields() {
    static const auto list = engine::FieldList<AnimationAutoRelease>().Include(AutoRelease::Fields());
    return list;
}

void AnimationAutoRelease::Awake() {
    // True widens the search to inactive children.
    animator = GetComponentInChildren<engine::Animator>(true);
    if (!animator) {
        engine::Log::Warning("AnimationAutoRelease: {} has no animator; it ends at once", Name());
    }
}

void AnimationAutoRelease::Reset() {
    if (engine::Animator* found = animator.Get()) {
        // Without the rewind a re-used object could still read a finished state and be released on
        // its next frame.
        found->Rebind();
    }
}

void AnimationAutoRelease::Update() {
    engine::Animator* found = animator.Get();
    // The order matters: the state is read only once an animator and a controller are known to
    // exist.
    if (found == nullptr || found->controller == nullptr ||
        found->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) {
        Release();
    }
}
