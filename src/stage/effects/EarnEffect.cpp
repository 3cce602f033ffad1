/*
 * Flies an icon from a start position to a target, then plays a particle effect there. Awake finds
 * the child parts and hides them; Play is a coroutine that runs the optional pop-in, the flight
 * and the end effect in turn, waiting frame by frame on a cancellation token. Stop cancels that
 * token and puts the parts away itself. The isPlaying flag, shared by both, admits one flight at a
 * time and is cleared through Finish.
 */
#include "stage/effects/EarnEffect.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationCurveCodec.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kStartScale = 1.5f;
constexpr float kEndScale = 1.0f;

// The share of the flight one frame adds; a flight of no length (or a broken duration) ends in one frame.
float FlightStep(float duration) {
    return duration > 0 ? engine::Time::DeltaTime() / duration : 1.0f;
}

} // namespace

const engine::FieldList<EarnEffect>& EarnEffect::Fields() {
    static const auto list =
        engine::FieldList<EarnEffect>().Add("duration", &EarnEffect::duration).Add("curve", &EarnEffect::curve);
    return list;
}

void EarnEffect::Awake() {
    engine::Transform* transform = GetTransform();
    if (engine::Transform* icon = transform->Find(":iconImage")) {
        iconImage = icon->GetGameObject()->GetComponent<engine::Image>();
        iconAnimator = icon->GetGameObject()->GetComponent<engine::Animator>();
    }
    if (engine::Transform* end = transform->Find(":endEffect")) {
        endEffect = end->GetGameObject()->GetComponent<engine::ParticleSystem>();
    }
    if (!iconImage) {
        engine::Log::Error("EarnEffect: {} has no \":iconImage\" image; it never plays", Name());
    }
    if (!endEffect) {
        engine::Log::Warning("EarnEffect: {} has no \":endEffect\" particle system; flights end without one", Name());
    }
    ShowIcon(false);
    ShowEndEffect(false);
    if (engine::Animator* animator = iconAnimator.Get()) {
        // Kept off between flights; Play enables it just for the pop-in.
        animator->SetEnabled(false);
    }
}

void EarnEffect::ShowIcon(bool shown) {
    if (engine::Image* icon = iconImage.Get()) {
        icon->GetGameObject()->SetActive(shown);
    }
}

void EarnEffect::ShowEndEffect(bool shown) {
    if (engine::ParticleSystem* end = endEffect.Get()) {
        if (!shown) {
            // Particles are cleared before the object is switched off, so none are left over when
            // it is shown again.
            end->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        end->GetGameObject()->SetActive(shown);
    }
}

void EarnEffect::Finish() {
    isPlaying = false;
}

void EarnEffect::Stop() {
    // Nothing to put away when idle, and an end effect that has run its course is left as it is.
    if (!isPlaying) {
        return;
    }
    // The waiting Play leaves by exception and cleans up nothing, so all the tidying follows here.
    flight.Cancel();
    if (engine::Animator* animator = iconAnimator.Get()) {
        animator->SetEnabled(false);
    }
    ShowIcon(false);
    ShowEndEffect(false);
    Finish();
}

engine::Task<> EarnEffect::Play(engine::SpritePtr icon, engine::Vector3 startPosition, engine::Transform* target) {
    if (isPlaying) {
        engine::Log::Warning("EarnEffect: {} is already playing; the new flight is dropped", Name());
        co_return;
    }
    engine::Image* image = iconImage.Get();
    if (image == nullptr) {
        engine::Log::Error("EarnEffect: {} has no icon image to fly", Name());
        co_return;
    }
    if (target == nullptr) {
        engine::Log::Warning("EarnEffect: {} was given no target to fly to", Name());
        co_return;
    }
    // Held weakly: a screen closed for good destroys its counter while the icon flies to it.
    const engine::Ref<engine::Transform> aim(target);
    // Remembers the last known place, so the icon still has somewhere to go if the target is
    // destroyed.
    engine::Vector3 aimPosition = target->Position();

    isPlaying = true;
    // A fresh source per flight, because the previous one may already be cancelled and its token
    // would end this flight at its first wait.
    flight = engine::CancellationSource();
    const engine::CancellationToken token = flight.Token();
    GetGameObject()->SetActive(true);
    engine::Transform* transform = GetTransform();

    // A flight that ended normally leaves its end effect's object active, so it is put away before
    // the next one.
    ShowEndEffect(false);
    image->SetSprite(std::move(icon));
    // The last flight faded the icon out and shrank it, so alpha and scale are both set back.
    image->color.a = 1;
    image->GetTransform()->SetLocalScale(engine::Vector3::One() * kStartScale);
    ShowIcon(true);
    transform->SetPosition(startPosition);

    try {
        // The pop-in, when there is one to play.
        if (engine::Animator* animator = iconAnimator.Get(); animator != nullptr && animator->controller) {
            animator->SetEnabled(true);
            // Rewound before its state is read; a state still at its end from the last flight
            // would skip the pop-in.
            animator->Rebind();
            // The animator is checked after every wait, since it may be destroyed meanwhile.
            while (iconAnimator.Get() != nullptr && iconAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) {
                co_await engine::Tasks::NextFrame(token);
            }
            if (engine::Animator* still = iconAnimator.Get()) {
                still->SetEnabled(false);
            }
        }

        float t = 0;
        while (t < 1) {
            // With a duration of 0.5 s and frames of 0.02 s each step is 0.04, about 25 frames.
            // The last step may pass 1.
            t += FlightStep(duration);
            // The clamp keeps the icon between start and target even where the curve overshoots.
            const float b = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
            if (const engine::Transform* alive = aim.Get()) {
                aimPosition = alive->Position();
            }
            // Interpolated from the fixed start to the target's present place, so a moving target
            // is still met when b reaches 1.
            transform->SetPosition(startPosition + (aimPosition - startPosition) * b);
            if (engine::Image* shown = iconImage.Get()) {
                // Shrinks along with the path: b = 0.5 gives a scale of 1.25.
                shown->GetTransform()->SetLocalScale(engine::Vector3::One() *
                                                     (kStartScale + b * (kEndScale - kStartScale)));
                if (t >= 0.5f) {
                    // The fade covers the second half of the duration and follows the curve, not
                    // time: b = 0.6 gives an alpha of 0.4.
                    shown->color.a = 1 - b;
                }
            }
            co_await engine::Tasks::NextFrame(token);
        }

        ShowIcon(false);
        if (engine::ParticleSystem* end = endEffect.Get()) {
            end->GetGameObject()->SetActive(true);
            end->Play();
            // A looping end effect would keep the effect busy for ever: it gets one round of its duration.
            const double until = engine::Time::ScaledTime() + end->duration;
            // An effect that does not loop is waited out however long its particles live; the time
            // limit concerns looping ones alone.
            while (endEffect.Get() != nullptr && endEffect->IsPlaying()) {
                if (endEffect->loop && engine::Time::ScaledTime() >= until) {
                    endEffect->Stop();
                    break;
                }
                co_await engine::Tasks::NextFrame(token);
            }
        }
    } catch (const engine::OperationCanceled&) {
        // Stopped: Stop has already put everything away, and a newer flight may be running by now.
        co_return;
    }
    // Reached by an uncancelled flight only; a cancelled one must not clear the flag, which may
    // belong to its successor.
    Finish();
}
