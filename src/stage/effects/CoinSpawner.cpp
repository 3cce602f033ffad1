/*
 * Runs a burst of coins as detached coroutines on scaled time. Start launches SpawnCoins, which
 * waits, creates and places one coin after another and starts a separate FlyCoin for each, so
 * flights overlap. FlyCoin moves its coin in a straight line and ends in Arrive, which shows the
 * effect, plays the target's state and destroys the coin. Coins are held through weak Refs across
 * waits, because their canvas can take them away in mid-flight.
 */
#include "stage/effects/CoinSpawner.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace CoinSpawn {

namespace {

// In world units: a coin this close to its end counts as arrived, so the loop needs no exact float
// match.
constexpr float kArrivalDistance = 0.1f;

int ToMilliseconds(float seconds) {
    // Rounds to the nearest millisecond, so 0.25 s gives 250; zero, negative and NaN delays give
    // 0.
    return seconds > 0 ? static_cast<int>(std::lround(seconds * 1000.0f)) : 0;
}

engine::Transform* TransformOf(const engine::Ref<engine::Canvas>& canvas) {
    const engine::Canvas* found = canvas.Get();
    return found != nullptr ? found->GetTransform() : nullptr;
}

} // namespace

const engine::FieldList<CoinSpawner>& CoinSpawner::Fields() {
    static const auto list = engine::FieldList<CoinSpawner>()
                                 .Add("coinPrefabs", &CoinSpawner::coinPrefabs)
                                 .Add("startDelays", &CoinSpawner::startDelays)
                                 .Add("spawnRadius", &CoinSpawner::spawnRadius)
                                 .Add("targetPoint", &CoinSpawner::targetPoint)
                                 .Add("minSpeed", &CoinSpawner::minSpeed)
                                 .Add("maxSpeed", &CoinSpawner::maxSpeed)
                                 .Add("minStartFlightDelay", &CoinSpawner::minStartFlightDelay)
                                 .Add("maxStartFlightDelay", &CoinSpawner::maxStartFlightDelay)
                                 .Add("arrivalEffectPrefab", &CoinSpawner::arrivalEffectPrefab)
                                 .Add("targetAnimator", &CoinSpawner::targetAnimator)
                                 .Add("canvas", &CoinSpawner::canvas)
                                 .Add("canvasVfx", &CoinSpawner::canvasVfx);
    return list;
}

void CoinSpawner::Start() {
    if (startDelays.size() != coinPrefabs.size()) {
        engine::Log::Warning("CoinSpawner: {} has {} coins but {} start delays; a coin without one appears at once",
                             Name(), coinPrefabs.size(), startDelays.size());
    }
    SpawnCoins().Forget();
}

engine::Task<> CoinSpawner::SpawnCoins() {
    for (size_t i = 0; i < coinPrefabs.size(); ++i) {
        // Delays add up: with 0.5 and 0.2 the second coin appears 0.7 s after the start. A coin
        // beyond the end of the list waits 0.
        co_await engine::Tasks::Delay(ToMilliseconds(i < startDelays.size() ? startDelays[i] : 0));
        const std::shared_ptr<engine::ObjectTemplate> prefab = coinPrefabs[i];
        if (!prefab) {
            engine::Log::Error("CoinSpawner: {} has no template for coin {}", Name(), i);
            // A missing template costs only its own coin; its delay has already been waited, so
            // the later coins keep their timing.
            continue;
        }
        engine::GameObject* coin = engine::Instantiate(*prefab, TransformOf(canvas));
        if (coin == nullptr) {
            continue;
        }
        engine::Transform* transform = coin->GetTransform();
        // A random point in a ball of spawnRadius around the spawner; radius 0 puts every coin
        // exactly on it.
        transform->SetPosition(GetTransform()->Position() + engine::Random::InsideUnitSphere() * spawnRadius);
        transform->SetEulerAngles({});
        ++spawnedCount;

        const float speed = engine::Random::Range(minSpeed, maxSpeed);
        const float startDelay = engine::Random::Range(minStartFlightDelay, maxStartFlightDelay);
        const engine::RectTransform* target = targetPoint.Get();
        if (target == nullptr) {
            engine::Log::Warning("CoinSpawner: {} has no target point; its coin lands where it appeared", Name());
        }
        // Read once, here: a target that moves later is not followed. Without a target the end is
        // the coin's own place, so it arrives as soon as its delay is over.
        const engine::Vector3 end = target != nullptr ? target->Position() : transform->Position();
        // Not awaited, otherwise the next coin would wait for this one to land.
        FlyCoin(engine::Ref<engine::Transform>(transform), end, speed, startDelay).Forget();
    }
}

engine::Task<> CoinSpawner::FlyCoin(engine::Ref<engine::Transform> coin, engine::Vector3 end, float speed,
                                    float startDelay) {
    co_await engine::Tasks::Delay(ToMilliseconds(startDelay));
    engine::Transform* transform = coin.Get();
    if (transform == nullptr) {
        co_return; // taken away with its canvas
    }
    // Measured after the delay, so the path begins wherever the coin is at take-off.
    const engine::Vector3 start = transform->Position();
    const float journey = engine::Vector3::Distance(start, end);
    const double startTime = engine::Time::ScaledTime();
    // Written as a negation so that NaN is caught along with zero and negative speeds. Placing the
    // coin on its end makes the loop below fall through to Arrive.
    if (!(speed > 0)) {
        // A coin without speed would hover for ever.
        engine::Log::Warning("CoinSpawner: {} draws a speed of {}; its coin lands at once", Name(), speed);
        transform->SetPosition(end);
    }
    // The Ref is read again on each pass because the coin may be destroyed during the wait. A
    // journey within the arrival distance never enters the loop, so the division by journey can't
    // meet zero.
    while ((transform = coin.Get()) != nullptr &&
           engine::Vector3::Distance(transform->Position(), end) > kArrivalDistance) {
        // Computed from elapsed time, not added up per frame: over a journey of 10 at speed 4 it
        // is 0.4 after one second and reaches 1 after 2.5. The clamp stops a long frame from
        // overshooting.
        const float fraction =
            std::clamp(static_cast<float>((engine::Time::ScaledTime() - startTime) * speed / journey), 0.0f, 1.0f);
        transform->SetPosition(engine::Vector3::Lerp(start, end, fraction));
        co_await engine::Tasks::NextFrame();
    }
    if (transform != nullptr) {
        Arrive(transform, end);
    }
}

void CoinSpawner::Arrive(engine::Transform* coin, engine::Vector3 end) {
    if (arrivalEffectPrefab) {
        if (engine::GameObject* effect = engine::Instantiate(*arrivalEffectPrefab, TransformOf(canvasVfx))) {
            // Placed at the exact end, as the coin itself may have stopped just short of it.
            effect->GetTransform()->SetPosition(end);
        }
    }
    if (engine::Animator* animator = targetAnimator.Get()) {
        animator->CrossFade(kArrivalState, 0);
    }
    engine::GameObject::Destroy(coin->GetGameObject());
}

} // namespace CoinSpawn
