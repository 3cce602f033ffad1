/*
 * Runs a burst of icons as a coroutine in three stages: a fan-out from the start, a curved flight,
 * and an end effect at the target. Awake collects the icons once, Play fills in their points and
 * moves them frame by frame, and Stop can interrupt it at its waits. Play and Stop share isPlaying
 * and the cancellation source: Play sets both before its first wait, Stop clears the flag itself,
 * and the cancelled coroutine then leaves without touching either. Awake has to run before Play,
 * or there are no icons to move.
 */
#include "stage/effects/EarnMultipleEffect.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationCurveCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "foundation/util/MathUtil.h"

#include <algorithm>

namespace {

// The share of a phase of this length one frame adds; a phase of no length ends in one frame.
float PhaseStep(float length) {
    // At the default duration of 1.5 the fan-out lasts 0.5 s, so a frame of 0.02 s adds 0.04 to it
    // and about 0.013 to the flight. The guard also keeps a negative length from running the phase
    // backwards.
    return length > 0 ? engine::Time::DeltaTime() / length : 1.0f;
}

} // namespace

const engine::FieldList<EarnMultipleEffect>& EarnMultipleEffect::Fields() {
    static const auto list = engine::FieldList<EarnMultipleEffect>()
                                 .Add("duration", &EarnMultipleEffect::duration)
                                 .Add("appearCurve", &EarnMultipleEffect::appearCurve)
                                 .Add("moveCurve", &EarnMultipleEffect::moveCurve);
    return list;
}

void EarnMultipleEffect::Awake() {
    engine::Transform* transform = GetTransform();
    if (engine::Transform* end = transform->Find(":endEffect")) {
        endEffect = end->GetGameObject()->GetComponent<engine::ParticleSystem>();
    }
    if (!endEffect) {
        engine::Log::Warning("EarnMultipleEffect: {} has no \":endEffect\" particle system; bursts end without one",
                             Name());
    }
    if (engine::Transform* group = transform->Find(":iconGroup")) {
        for (engine::Image* image : group->GetGameObject()->GetComponentsInChildren<engine::Image>(true)) {
            // The search can also return an image on the group object itself; that one is left
            // out, so only the images below it fly.
            if (image->GetTransform() != group) {
                effectDataList.push_back(EffectData{engine::Ref<engine::Image>(image), {}, {}, {}, {}});
            }
        }
    }
    if (effectDataList.empty()) {
        engine::Log::Warning("EarnMultipleEffect: {} has no images below \":iconGroup\"; its bursts show only the "
                             "end effect",
                             Name());
    }
    ShowIcons(false);
    ShowEndEffect(false);
}

void EarnMultipleEffect::ShowIcons(bool shown) {
    for (const EffectData& data : effectDataList) {
        if (engine::Image* icon = data.Icon.Get()) {
            icon->GetGameObject()->SetActive(shown);
        }
    }
}

void EarnMultipleEffect::ShowEndEffect(bool shown) {
    if (engine::ParticleSystem* end = endEffect.Get()) {
        if (!shown) {
            // Cleared before the object is switched off, so particles of the last burst don't
            // reappear when it is switched on again.
            end->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        end->GetGameObject()->SetActive(shown);
    }
}

void EarnMultipleEffect::Stop() {
    if (!isPlaying) {
        return;
    }
    // The cancelled coroutine does no tidying of its own, so everything it would have put away is
    // put away here.
    flight.Cancel();
    ShowIcons(false);
    ShowEndEffect(false);
    isPlaying = false;
}

engine::Task<> EarnMultipleEffect::Play(engine::SpritePtr icon, engine::Vector3 startPosition,
                                        engine::Transform* target, int count) {
    (void)count; // every icon flies: the burst shows that something was earned, not how much
    if (isPlaying) {
        engine::Log::Warning("EarnMultipleEffect: {} is already playing; the new burst is dropped", Name());
        co_return;
    }
    if (target == nullptr) {
        engine::Log::Warning("EarnMultipleEffect: {} was given no target to fly to", Name());
        co_return;
    }
    // Held as a Ref because the target may be destroyed during the flight. Its position is copied
    // now, so the icons' path stays fixed even if the target moves.
    const engine::Ref<engine::Transform> aim(target);
    const engine::Vector3 targetPosition = target->Position();

    isPlaying = true;
    flight = engine::CancellationSource();
    // A local copy, because a later Play replaces flight while this coroutine may still be waiting
    // on the old token.
    const engine::CancellationToken token = flight.Token();
    GetGameObject()->SetActive(true);
    // A burst that ended by itself leaves its end effect object active, so it is put away before
    // the next one.
    ShowEndEffect(false);

    for (EffectData& data : effectDataList) {
        if (engine::Image* image = data.Icon.Get()) {
            image->SetSprite(icon);
            image->color.a = 1;
            image->GetGameObject()->SetActive(true);
        }
        data.startPosition = startPosition;
        const engine::Vector2 spread = engine::Random::InsideUnitCircle();
        data.appearPosition = startPosition + engine::Vector3{spread.x, spread.y, 0};
        // A start of (0, 0, 0) and a target of (4, 3, 0) give the control point (4, 0, 0).
        data.bezierPosition = {targetPosition.x, startPosition.y, startPosition.z};
        data.endPosition = targetPosition;
    }

    try {
        float t = 0;
        while (t < 1) {
            t += PhaseStep(duration / 3);
            const float e = std::clamp(appearCurve.Evaluate(t), 0.0f, 1.0f);
            for (const EffectData& data : effectDataList) {
                if (engine::Image* image = data.Icon.Get()) {
                    image->GetTransform()->SetPosition(data.startPosition +
                                                       (data.appearPosition - data.startPosition) * e);
                    // Icons grow from half size to full: e = 0.5 gives a scale of 0.75.
                    image->GetTransform()->SetLocalScale(engine::Vector3::One() * (0.5f + 0.5f * e));
                }
            }
            co_await engine::Tasks::NextFrame(token);
        }

        t = 0;
        while (t < 1) {
            t += PhaseStep(duration);
            const float along = moveCurve.Evaluate(t);
            for (const EffectData& data : effectDataList) {
                if (engine::Image* image = data.Icon.Get()) {
                    image->GetTransform()->SetPosition(Utils::MathUtil::GetBezierPosition(
                        data.appearPosition, data.endPosition, data.bezierPosition, along));
                    if (t >= 0.5f) {
                        // At t = 0.75 the opacity is 1 - 0.8 * 0.5 = 0.6; the min holds it at 0.2
                        // when the last step carries t past 1.
                        image->color.a = 1 - 0.8f * std::min(2 * (t - 0.5f), 1.0f);
                    }
                }
            }
            co_await engine::Tasks::NextFrame(token);
        }

        ShowIcons(false);
        if (engine::ParticleSystem* end = endEffect.Get()) {
            // Where the target is now; a target gone meanwhile leaves it where the icons arrived.
            const engine::Transform* alive = aim.Get();
            end->GetTransform()->SetPosition(alive != nullptr ? alive->Position() : targetPosition);
            end->GetGameObject()->SetActive(true);
            end->Play();
            // A looping end effect would keep the burst busy for ever: it gets one round of its duration.
            const double until = engine::Time::ScaledTime() + end->duration;
            // Looked up again on each pass, since the end effect can be destroyed between frames.
            while (endEffect.Get() != nullptr && endEffect->IsPlaying()) {
                if (endEffect->loop && engine::Time::ScaledTime() >= until) {
                    endEffect->Stop();
                    break;
                }
                co_await engine::Tasks::NextFrame(token);
            }
        }
    } catch (const engine::OperationCanceled&) {
        // Stopped: Stop has already put everything away, and a newer burst may be running by now.
        co_return;
    }
    isPlaying = false;
}
