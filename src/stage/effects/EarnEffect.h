#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <string_view>

namespace engine {
class Transform;
} // namespace engine

// One icon that pops in where something was earned and flies across the UI to the counter that receives it,
// shrinking from 1.5 to 1 and fading over the second half, then bursts there. It follows a target that moves.
// A fixed set of these lies under the screen manager's effect group; EffectManager.PlayEarnEffect picks an idle
// one.
//
// Every flight ends idle again (IsPlaying false, icon hidden): a target destroyed in flight ends it where the
// target was last seen, and Stop (a stage change) ends it at once.
class EarnEffect : public engine::Component {
public:
    std::string_view TypeName() const override { return "EarnEffect"; }
    static const engine::FieldList<EarnEffect>& Fields();

    float duration = 1.5f; // seconds of scaled time
    // Of the flight, from 0 at the start to 1 at the target; read clamped to [0, 1].
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // Pops the icon in at startPosition, flies it to the target and plays the end effect there; the task ends
    // when the effect is idle again. Not played (a log line) while already playing, without a target or without
    // its icon image.
    engine::Task<> Play(engine::SpritePtr icon, engine::Vector3 startPosition, engine::Transform* target);
    bool IsPlaying() const { return isPlaying; }
    // Ends a flight at once: icon hidden, end effect stopped and hidden, idle again.
    void Stop();

    engine::Image* IconImage() const { return iconImage.Get(); }
    engine::Animator* IconAnimator() const { return iconAnimator.Get(); }
    engine::ParticleSystem* EndEffect() const { return endEffect.Get(); }

protected:
    // ":iconImage", its animator and ":endEffect"; the icon and the end effect hidden, the animator off.
    void Awake() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    void ShowIcon(bool shown);
    void ShowEndEffect(bool shown);
    void Finish();

    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Animator> iconAnimator;
    engine::Ref<engine::ParticleSystem> endEffect;
    bool isPlaying = false;
    // Cancelled by Stop: the flight it belongs to then leaves everything as Stop left it.
    engine::CancellationSource flight;
};
