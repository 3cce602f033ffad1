#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <string_view>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

// A burst of icons for a larger grant: every image of the group fans out within one unit of the start, then all
// arc to where the target was when the burst began (horizontally first: the control point is level with the
// start), fading to a fifth, and the end effect plays at the target. One of the fixed set under the screen
// manager's effect group; EffectManager.PlayEarnEffect with a count picks an idle one.
//
// Every burst ends idle again (IsPlaying false, icons hidden); Stop (a stage change) ends it at once.
class EarnMultipleEffect : public engine::Component {
public:
    // One icon of the group and the points of its flight (world positions).
    struct EffectData {
        engine::Ref<engine::Image> Icon;
        engine::Vector3 startPosition;
        engine::Vector3 appearPosition;
        engine::Vector3 bezierPosition;
        engine::Vector3 endPosition;
    };

    std::string_view TypeName() const override { return "EarnMultipleEffect"; }
    static const engine::FieldList<EarnMultipleEffect>& Fields();

    float duration = 1.5f; // of the flight, in seconds of scaled time; the fan-out takes a third of it
    engine::AnimationCurve appearCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);

    // Flies every icon of the group, whatever the count (a grant of 3 and one of 3000 look alike); the task ends
    // when the effect is idle again. Not played (a log line) while already playing or without a target.
    engine::Task<> Play(engine::SpritePtr icon, engine::Vector3 startPosition, engine::Transform* target, int count);
    bool IsPlaying() const { return isPlaying; }
    // Ends a burst at once: icons hidden, end effect stopped and hidden, idle again.
    void Stop();

    const std::vector<EffectData>& EffectDataList() const { return effectDataList; }
    engine::ParticleSystem* EndEffect() const { return endEffect.Get(); }

protected:
    // ":endEffect" and one entry per image below ":iconGroup" (inactive ones too, in hierarchy order); all hidden.
    void Awake() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    void ShowIcons(bool shown);
    void ShowEndEffect(bool shown);

    engine::Ref<engine::ParticleSystem> endEffect;
    std::vector<EffectData> effectDataList;
    bool isPlaying = false;
    // Cancelled by Stop: the burst it belongs to then leaves everything as Stop left it.
    engine::CancellationSource flight;
};
