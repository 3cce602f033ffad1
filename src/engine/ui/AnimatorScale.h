#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/AnimationCurve.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

// One animator state that scales the object: the factor of the resting scale over the state's normalised time.
struct AnimatorScaleTrack {
    std::string state; // a layer-0 state, short or layer-qualified name
    AnimationCurve scale;

    static const FieldList<AnimatorScaleTrack>& Fields();
};

// What a press animation moves. The engine's animator only runs states; this makes a state visible by scaling the
// object while layer 0 of the animator is in one of the tracked states (a button's "Click" state after its
// "click" trigger). The scale the object had when a tracked state began is its resting scale: it is multiplied by
// the curve while the state plays and given back when it ends, so the object's own scale (a flip) is kept.
// Runs in LateUpdate, after the animators have advanced for the frame.
class AnimatorScale : public Component {
public:
    std::string_view TypeName() const override { return "AnimatorScale"; }
    static const FieldList<AnimatorScale>& Fields();

    // Null: the animator on this object.
    Ref<Animator> animator;
    std::vector<AnimatorScaleTrack> tracks;

    // Whether a tracked state is scaling the object now.
    bool IsScaling() const { return scaling; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    Animator* Source() const;
    void Release();

    bool scaling = false;
    Vector3 restingScale = Vector3::One();
};

} // namespace engine
