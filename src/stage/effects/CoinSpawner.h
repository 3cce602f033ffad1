#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Canvas;
class ObjectTemplate;
class RectTransform;
class Transform;
} // namespace engine

namespace CoinSpawn {

// A self-running coin burst placed in a template or scene: once started it drops its coins one by one around
// itself (each its own delay after the one before), and every coin flies at its own speed to where the target point was
// when it appeared; there it leaves an arrival effect, tells the target's animator and goes. No game code starts it.
class CoinSpawner : public engine::Component {
public:
    static constexpr std::string_view kArrivalState = "CoinDestroyed";

    std::string_view TypeName() const override { return "CoinSpawner"; }
    static const engine::FieldList<CoinSpawner>& Fields();

    std::vector<std::shared_ptr<engine::ObjectTemplate>> coinPrefabs;
    std::vector<float> startDelays; // seconds of scaled time waited before each coin, after the one before
    float spawnRadius = 0;
    engine::Ref<engine::RectTransform> targetPoint;
    float minSpeed = 1; // world units per second
    float maxSpeed = 1;
    float minStartFlightDelay = 0; // seconds from a coin's appearance to its take-off
    float maxStartFlightDelay = 0;
    std::shared_ptr<engine::ObjectTemplate> arrivalEffectPrefab;
    engine::Ref<engine::Animator> targetAnimator; // may be none
    engine::Ref<engine::Canvas> canvas;           // the coins' parent
    engine::Ref<engine::Canvas> canvasVfx;        // the arrival effects' parent

    // Coins appeared so far.
    int SpawnedCount() const { return spawnedCount; }

protected:
    void Start() override;

private:
    engine::Task<> SpawnCoins();
    engine::Task<> FlyCoin(engine::Ref<engine::Transform> coin, engine::Vector3 end, float speed, float startDelay);
    void Arrive(engine::Transform* coin, engine::Vector3 end);

    int spawnedCount = 0;
};

} // namespace CoinSpawn
