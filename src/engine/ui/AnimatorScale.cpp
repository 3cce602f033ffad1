/*
 * Scales an object while its animator plays a tracked state and gives the old scale back
 * afterwards. LateUpdate looks up the state each frame. The scaling flag marks whether
 * restingScale holds a captured value, and Release restores that value when no track matches or
 * the component is disabled.
 */
#include "engine/ui/AnimatorScale.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationCurveCodec.h"
#include "engine/render/Animator.h"

#include <cmath>

namespace engine {

// A set reference wins over an animator on the same object.
Animator* AnimatorScale::Source() const {
    if (Animator* set = animator.Get()) {
        return set;
    }
    return GetComponent<Animator>();
}

void AnimatorScale::LateUpdate() {
    Animator* source = Source();
    const AnimatorScaleTrack* playing = nullptr;
    AnimatorStateInfo state;
    if (source != nullptr && source->IsActiveAndEnabled()) {
        state = source->GetCurrentAnimatorStateInfo(0);
        // The first matching track wins when several name the same state.
        for (const AnimatorScaleTrack& track : tracks) {
            if (state.IsName(track.state)) {
                playing = &track;
                break;
            }
        }
    }
    if (playing == nullptr) {
        Release();
        return;
    }
    // Captured only when scaling starts. Going straight from one tracked state to another keeps
    // the first capture, so factors never compound.
    if (!scaling) {
        restingScale = GetTransform()->LocalScale();
        scaling = true;
    }
    // A looping state at 2.25 reads the curve at 0.25.
    const float time = state.loop ? std::fmod(state.normalizedTime, 1.0f) : state.normalizedTime;
    const float factor = playing->scale.Length() == 0 ? 1.0f : playing->scale.Evaluate(time);
    GetTransform()->SetLocalScale(restingScale * factor);
}

void AnimatorScale::OnDisable() {
    Release();
}

void AnimatorScale::Release() {
    if (!scaling) {
        return;
    }
    scaling = false;
    GetTransform()->SetLocalScale(restingScale);
}

const FieldList<AnimatorScaleTrack>& AnimatorScaleTrack::Fields() {
    static const auto list = FieldList<AnimatorScaleTrack>()
                                 .Add("state", &AnimatorScaleTrack::state)
                                 .Add("scale", &AnimatorScaleTrack::scale);
    return list;
}

const FieldList<AnimatorScale>& AnimatorScale::Fields() {
    static const auto list =
        FieldList<AnimatorScale>().Add("animator", &AnimatorScale::animator).Add("tracks", &AnimatorScale::tracks);
    return list;
}

} // namespace engine
