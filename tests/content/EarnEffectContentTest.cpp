/*
 * Instantiates the shipped templates that carry earn effects or coin spawners and checks the
 * values that decide whether an effect can finish. Carrying<T>() walks the Prefabs folder and
 * returns the components of the wanted type with their template path, which the tests trace to
 * name the failing template. Two static helpers hold the checks that single icons and bursts
 * share. Instances go into builds and are destroyed in TearDown, so the component pointers stay
 * usable for the whole test body.
 */
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "stage/effects/CoinSpawner.h"
#include "stage/effects/EarnEffect.h"
#include "stage/effects/EarnMultipleEffect.h"
#include "stage/effects/ObjectDestroyer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The earn effects and coin bursts that ship: each must be able to end (a pop-in or end effect that loops, or a
// curve that never reaches 1, keeps an effect busy or its icon short of the counter for ever), and the screen
// manager must carry a set of both kinds.
class EarnEffectContentTest : public testing_support::GameFixture {
protected:
    // Runs even when an ASSERT has left the test early, so the copies are removed in that case
    // too. They go before the base fixture's TearDown, while what it set up is still in place.
    void TearDown() override {
        for (engine::GameObject* built : builds) {
            engine::GameObject::DestroyImmediate(built);
        }
        GameFixture::TearDown();
    }

    // Every template under Prefabs that carries a component of type T, built.
    template <class T> std::vector<std::pair<std::string, T*>> Carrying() {
        std::vector<std::pair<std::string, T*>> found;
        const fs::path root(TINDLEBY_CONTENT_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root / "Prefabs")) {
            const std::string name = entry.path().filename().string();
            // Keeps names with a single dot: "Coin.json" is taken, while "Coin.meta.json" is
            // skipped because its first dot is at 4 and its last at 9.
            if (!entry.is_regular_file() || !name.ends_with(".json") || name.find('.') != name.rfind('.')) {
                continue;
            }
            // Turns the file path into a resource path: Prefabs/A/Coin.json under the content root
            // becomes Prefabs/A/Coin.
            const std::string path = fs::relative(entry.path(), root).replace_extension().string();
            auto prefab = engine::Resources::Load<engine::ObjectTemplate>(path);
            // A template that does not load is passed over without a failure, so the callers
            // assert that the result is not empty.
            if (!prefab) {
                continue;
            }
            engine::GameObject* built = engine::Instantiate(*prefab);
            if (built == nullptr) {
                continue;
            }
            // Recorded before the component search, so a template without a T is destroyed in the
            // end as well.
            builds.push_back(built);
            for (T* component : built->GetComponentsInChildren<T>(true)) {
                found.emplace_back(path, component);
            }
        }
        return found;
    }

    // Only the two ends are checked, to within 0.0001: a curve that peaks at 1.2 on its way still
    // passes, one that ends at 0.99 does not.
    static void ExpectRunsFromZeroToOne(const engine::AnimationCurve& curve, const char* which) {
        EXPECT_GE(curve.Length(), 2) << which;
        EXPECT_NEAR(curve.Evaluate(0), 0.0f, 1e-4f) << which;
        EXPECT_NEAR(curve.Evaluate(1), 1.0f, 1e-4f) << which;
    }

    static void ExpectEndEffectEnds(const engine::ParticleSystem* end) {
        // An ASSERT in a helper returns from the helper alone; the calling test goes on with its
        // next statement.
        ASSERT_NE(end, nullptr) << "no \":endEffect\"";
        EXPECT_FALSE(end->loop) << "a looping end effect never lets the effect go idle";
        EXPECT_FALSE(end->playOnAwake) << "it would burst at the start instead of at the target";
        EXPECT_GT(end->duration, 0.0f);
    }

    std::vector<engine::GameObject*> builds;
};

TEST_F(EarnEffectContentTest, TheScreenManagerCarriesASetOfBothKinds) {
    auto prefab = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/Scenes/UIManager");
    ASSERT_TRUE(prefab);
    engine::GameObject* built = engine::Instantiate(*prefab);
    ASSERT_NE(built, nullptr);
    builds.push_back(built);
    // The counts are taken below EffectGroup, so an effect placed elsewhere in the UIManager
    // template does not count toward the set.
    const engine::Transform* group = built->GetTransform()->Find("EffectGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_GE(group->GetGameObject()->GetComponentsInChildren<EarnEffect>(true).size(), 2u);
    EXPECT_GE(group->GetGameObject()->GetComponentsInChildren<EarnMultipleEffect>(true).size(), 1u);
}

TEST_F(EarnEffectContentTest, EverySingleIconEffectCanPopInFlyAndEnd) {
    const auto effects = Carrying<EarnEffect>();
    ASSERT_FALSE(effects.empty());
    for (const auto& [path, effect] : effects) {
        SCOPED_TRACE(path);
        EXPECT_GT(effect->duration, 0.0f);
        ExpectRunsFromZeroToOne(effect->curve, "curve");
        ASSERT_NE(effect->IconImage(), nullptr) << "no \":iconImage\" image";
        const engine::Animator* animator = effect->IconAnimator();
        ASSERT_NE(animator, nullptr) << "the icon has no pop-in animator";
        ASSERT_TRUE(animator->controller);
        ASSERT_FALSE(animator->controller->Layers().empty());
        const engine::AnimatorControllerLayer& layer = animator->controller->Layers().front();
        // Both bounds are checked before defaultState is used as an index: with three states, 0 to
        // 2 pass, and -1 or 3 ends the test.
        ASSERT_GE(layer.defaultState, 0);
        ASSERT_LT(layer.defaultState, static_cast<int>(layer.states.size()));
        const engine::AnimatorState* popIn = &layer.states[layer.defaultState];
        EXPECT_GT(popIn->length, 0.0f);
        EXPECT_GT(popIn->speed, 0.0f) << "a pop-in that stands still never ends";
        ExpectEndEffectEnds(effect->EndEffect());
    }
}

TEST_F(EarnEffectContentTest, EveryBurstHasIconsAndCanEnd) {
    const auto bursts = Carrying<EarnMultipleEffect>();
    ASSERT_FALSE(bursts.empty());
    for (const auto& [path, burst] : bursts) {
        SCOPED_TRACE(path);
        EXPECT_GT(burst->duration, 0.0f);
        ExpectRunsFromZeroToOne(burst->appearCurve, "appearCurve");
        ExpectRunsFromZeroToOne(burst->moveCurve, "moveCurve");
        EXPECT_GE(burst->EffectDataList().size(), 3u) << "\":iconGroup\" holds too few images for a burst";
        ExpectEndEffectEnds(burst->EndEffect());
    }
}

TEST_F(EarnEffectContentTest, EveryCoinBurstLandsItsCoinsAndCleansUp) {
    const auto spawners = Carrying<CoinSpawn::CoinSpawner>();
    ASSERT_FALSE(spawners.empty());
    for (const auto& [path, spawner] : spawners) {
        SCOPED_TRACE(path);
        ASSERT_FALSE(spawner->coinPrefabs.empty());
        // Four coins with three delays fail here; the delay values themselves are not checked.
        EXPECT_EQ(spawner->startDelays.size(), spawner->coinPrefabs.size()) << "one start delay per coin";
        for (const auto& coin : spawner->coinPrefabs) {
            EXPECT_TRUE(coin);
        }
        EXPECT_GT(spawner->minSpeed, 0.0f) << "a coin without speed never lands";
        // Equal bounds pass, here and for the flight delays below; only a minimum above its
        // maximum fails.
        EXPECT_LE(spawner->minSpeed, spawner->maxSpeed);
        EXPECT_LE(spawner->minStartFlightDelay, spawner->maxStartFlightDelay);
        EXPECT_NE(spawner->targetPoint.Get(), nullptr);
        EXPECT_NE(spawner->canvas.Get(), nullptr);
        EXPECT_NE(spawner->canvasVfx.Get(), nullptr);
        // The target animator is optional: a spawner without one passes, but one that is set needs
        // a controller and the arrival state on layer 0.
        if (engine::Animator* animator = spawner->targetAnimator.Get()) {
            ASSERT_TRUE(animator->controller);
            EXPECT_TRUE(animator->HasState(0, CoinSpawn::CoinSpawner::kArrivalState));
        }
        // Asserted before the dereference below. The sparkle is a template of its own, so it has
        // to be built separately to look for the destroyer inside it, and it joins builds for the
        // cleanup.
        ASSERT_TRUE(spawner->arrivalEffectPrefab);
        engine::GameObject* arrival = engine::Instantiate(*spawner->arrivalEffectPrefab);
        ASSERT_NE(arrival, nullptr);
        builds.push_back(arrival);
        EXPECT_NE(arrival->GetComponentInChildren<ObjectDestroy::ObjectDestroyer>(true), nullptr)
            << "every arrival sparkle would stay on the screen";
    }
}

} // namespace
