#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "foundation/resources/ResourceLoader.h"
#include "stage/effects/AnimationAutoRelease.h"
#include "stage/effects/EffectManager.h"
#include "stage/effects/ParticleAutoRelease.h"
#include "stage/effects/PayEffect.h"
#include "stage/effects/PoolFixture.h"
#include "stage/effects/PoolManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class EffectTest : public stage_testing::PoolFixture {
protected:
    static bool IsIdle(const engine::Component* effect, PoolType type) {
        return !effect->GetGameObject()->ActiveSelf() &&
               effect->GetTransform()->Parent() == StagePool()->GetGroup(type).DisableGroup.Get();
    }
    static EffectManager* Effects() {
        EffectManager* effects = EffectManager::Instance();
        EXPECT_NE(effects, nullptr);
        return effects;
    }
};

// The effect must not vanish while its particles still show, nor stay in use after: a pool whose effects never
// come back grows with every sale.
TEST_F(EffectTest, AParticleEffectReturnsToItsPoolWhenItsParticlesStop) {
    StartStage();
    AutoRelease* effect = Effects()->PlayOnce(EffectName::ReceiveProduct, {2, 3, 0});
    ASSERT_NE(effect, nullptr);
    auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsPlaying());
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::ReceiveProduct), 2);

    int frames = 0;
    while (particles->IsPlaying() && frames < 600) {
        ASSERT_TRUE(effect->GetGameObject()->ActiveSelf()) << "released while its particles played";
        Step();
        ++frames;
    }
    ASSERT_FALSE(particles->IsPlaying());
    EXPECT_GT(frames, 20) << "the particles last half a second";
    // The check runs once per frame, before or after the particles' own update: back by the next check.
    if (effect->GetGameObject()->ActiveSelf()) {
        Step();
    }
    EXPECT_TRUE(IsIdle(effect, PoolType::ReceiveProduct));
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::ReceiveProduct), 3);

    // It plays again at its next take: the two older idle ones come first.
    AutoRelease* taken = nullptr;
    for (int i = 0; i < 3 && taken != effect; ++i) {
        taken = Effects()->PlayOnce(EffectName::ReceiveProduct, {});
    }
    ASSERT_EQ(taken, effect);
    EXPECT_TRUE(particles->IsPlaying());
}

TEST_F(EffectTest, AnAnimatedEffectReturnsWhenItsAnimationHasPlayedToItsEnd) {
    StartStage();
    AutoRelease* effect = Effects()->PlayOnce(EffectName::ExplosionLevelUp, {0, 1, 0});
    ASSERT_NE(effect, nullptr);
    auto* animated = dynamic_cast<AnimationAutoRelease*>(effect);
    ASSERT_NE(animated, nullptr);
    engine::Animator* animator = animated->GetAnimator();
    ASSERT_NE(animator, nullptr);
    StepSeconds(0.45);
    EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "the explosion lasts 0.6 s";
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_TRUE(StepUntil([&] { return !effect->GetGameObject()->ActiveSelf(); }, 30));
    EXPECT_TRUE(IsIdle(effect, PoolType::ExplosionLevelUp));

    // Taken again, it starts over rather than ending at once.
    AutoRelease* taken = nullptr;
    for (int i = 0; i < 3 && taken != effect; ++i) {
        taken = Effects()->PlayOnce(EffectName::ExplosionLevelUp, {});
    }
    ASSERT_EQ(taken, effect);
    Step();
    EXPECT_TRUE(effect->GetGameObject()->ActiveSelf());
    EXPECT_LT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

struct KindCase {
    const char* what;
    const char* component; // the pooled kind on an unlock-box template
    bool endsItself;
    const char* logged; // warning when the template lacks what the kind watches
};

class AutoReleaseKindTest : public EffectTest, public testing::WithParamInterface<KindCase> {};

// A plain auto-release is ended by its owner's code (an unlock box opens), never by itself; the watching kinds
// without anything to watch end at their first frame rather than staying in use for ever.
TEST_P(AutoReleaseKindTest, EndsAsItsKindSays) {
    const KindCase& c = GetParam();
    engine::LogCapture capture;
    StartStage(
        {{"Prefabs/UnlockBox/UnlockBoxEmployee.json", std::string(R"({"name": "Box", "components": [{"type": ")") +
                                                          c.component + R"(", "poolType": "UnlockBoxEmployee"}]})"}});
    if (c.logged != nullptr) {
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, c.logged));
    }
    AutoRelease* box = StagePool()->GetEffect(PoolType::UnlockBoxEmployee, {1, 1, 0});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TypeName(), c.component);
    Step(3);
    EXPECT_EQ(IsIdle(box, PoolType::UnlockBoxEmployee), c.endsItself);
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::UnlockBoxEmployee), c.endsItself ? 3 : 2);
    if (!c.endsItself) {
        box->Release();
        EXPECT_TRUE(IsIdle(box, PoolType::UnlockBoxEmployee));
    }
    // While idle it is not watched: it stays in the pool, once.
    Step(3);
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::UnlockBoxEmployee), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutoReleaseKindTest,
                         testing::Values(KindCase{"plain", "AutoRelease", false, nullptr},
                                         KindCase{"particlesWithoutParticleSystem", "ParticleAutoRelease", true,
                                                  "has no particle system; it ends at once"},
                                         KindCase{"animationWithoutAnimator", "AnimationAutoRelease", true,
                                                  "has no animator; it ends at once"}),
                         [](const testing::TestParamInfo<KindCase>& kind) { return std::string(kind.param.what); });

TEST_F(EffectTest, PlayOncePlacesTurnsAndSizesTheEffect) {
    StartStage();
    struct Case {
        const char* what;
        EffectName name;
        engine::Vector3 position;
        std::vector<engine::Vector3> rotationAndSize; // empty: the plain form; one: size; two: rotation, size
        engine::Vector3 rotation;
        engine::Vector3 scale;
    };
    const std::vector<Case> cases{
        {"a large box burst turned and doubled",
         EffectName::UnlockBoxLarge,
         {1, 2, 0},
         {{0, 0, 45}, {2, 2, 1}},
         {0, 0, 45},
         {2, 2, 1}},
        {"a sized small burst", EffectName::UnlockBoxSmall, {-1, 0, 0}, {{3, 3, 1}}, {}, {3, 3, 1}},
        {"the plain form: no turn, unit size", EffectName::UnlockBoxLarge, {4, 4, 0}, {}, {}, {1, 1, 1}},
        {"the plain form again", EffectName::UnlockBoxLarge, {0, 0, 0}, {}, {}, {1, 1, 1}},
        {"the plain form on the turned one", EffectName::UnlockBoxLarge, {5, 6, 0}, {}, {}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AutoRelease* effect = nullptr;
        if (c.rotationAndSize.empty()) {
            effect = Effects()->PlayOnce(c.name, c.position);
        } else if (c.rotationAndSize.size() == 1) {
            effect = Effects()->PlayOnce(c.name, c.position, c.rotationAndSize[0]);
        } else {
            effect = Effects()->PlayOnce(c.name, c.position, c.rotationAndSize[0], c.rotationAndSize[1]);
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetPoolType(), EffectManager::ToPoolType(c.name));
        EXPECT_EQ(effect->GetTransform()->Position(), c.position);
        EXPECT_EQ(effect->GetTransform()->EulerAngles(), c.rotation);
        EXPECT_EQ(effect->GetTransform()->LocalScale(), c.scale);
        EXPECT_TRUE(effect->GetComponentInChildren<engine::ParticleSystem>()->IsPlaying());
        // Back at once, so the next case may take the same one.
        effect->Release();
        EXPECT_TRUE(IsIdle(effect, EffectManager::ToPoolType(c.name)));
    }
}

TEST_F(EffectTest, EffectNamesArePoolTypesOfTheSameName) {
    EXPECT_EQ(EffectManager::ToPoolType(EffectName::UnlockBoxSmall), PoolType::UnlockBoxSmall);
    EXPECT_EQ(EffectManager::ToPoolType(EffectName::UnlockBoxLarge), PoolType::UnlockBoxLarge);
    EXPECT_EQ(EffectManager::ToPoolType(EffectName::ReceiveProduct), PoolType::ReceiveProduct);
    EXPECT_EQ(EffectManager::ToPoolType(EffectName::ExplosionLevelUp), PoolType::ExplosionLevelUp);
}

TEST_F(EffectTest, WithoutARunningStageOrATemplateThereIsNoEffect) {
    // An effect manager on its own, as a scene without a stage has it.
    const auto found = ResourceLoader::Load<engine::ObjectTemplate>("Prefabs/Scenes/EffectManager");
    ASSERT_TRUE(found);
    engine::GameObject* object = engine::Instantiate(*found);
    auto* effects = object->GetComponent<EffectManager>();
    ASSERT_NE(effects, nullptr);
    engine::LogCapture capture;
    EXPECT_EQ(effects->PlayOnce(EffectName::ReceiveProduct, {}), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no stage runs to play ReceiveProduct"));

    EXPECT_NE(effects->GetPrefab(PoolType::ReceiveProduct), nullptr);
    effects->datas.erase(effects->datas.begin() + 2);
    EXPECT_EQ(effects->GetPrefab(PoolType::ReceiveProduct), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "no effect template for ReceiveProduct"));
}

struct PayCase {
    const char* coinString;
    float coinX; // -0.5 x (0.55 per character at font size 1 + the text's local x of 0.3)
};

// The coin sits left of the centred text, at half the text's width; the effect rises 0.25 above where it was taken.
TEST_F(EffectTest, APayEffectShowsTheAmountWithTheCoinBesideIt) {
    StartStage();
    const std::vector<PayCase> cases{
        {"150", -0.975f},
        {"1.23a", -1.525f},
        {"0", -0.425f},
        {"123.46ab", -2.35f},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.coinString);
        PayEffect* effect = StagePool()->GetEffectBase<PayEffect>(PoolType::PayEffect, {3, 4, 0});
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->CoinText(), nullptr);
        ASSERT_NE(effect->CoinSprite(), nullptr);
        effect->Set(c.coinString);
        EXPECT_EQ(effect->CoinText()->GetText(), c.coinString);
        EXPECT_FLOAT_EQ(effect->CoinSprite()->LocalPosition().x, c.coinX);
        EXPECT_EQ(effect->CoinSprite()->LocalPosition().y, 0);
        EXPECT_FLOAT_EQ(effect->GetTransform()->Position().x, 3);
        EXPECT_FLOAT_EQ(effect->GetTransform()->Position().y, 4.25f);
        effect->Release();
    }
}

TEST_F(EffectTest, APlayedPayEffectReturnsWhenItsShowAnimationEnds) {
    StartStage();
    PayEffect* effect = StagePool()->GetEffectBase<PayEffect>(PoolType::PayEffect, {});
    ASSERT_NE(effect, nullptr);
    effect->Set("12");
    effect->Play();
    StepSeconds(0.9);
    EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "the show state lasts a second";
    EXPECT_TRUE(StepUntil([&] { return !effect->GetGameObject()->ActiveSelf(); }, 20));
    EXPECT_TRUE(IsIdle(effect, PoolType::PayEffect));
    EXPECT_EQ(StagePool()->AvailableCount(PoolType::PayEffect), 3);
}

// A pay effect given back by its pool while it played, then taken again, must not be ended by the wait of its
// earlier use: it would vanish from over the next customer.
TEST_F(EffectTest, AWaitFromAnEarlierUseNeverEndsTheEffectInItsNextUse) {
    StartStage();
    PoolManager* pool = StagePool();
    PayEffect* effect = pool->GetEffectBase<PayEffect>(PoolType::PayEffect, {});
    ASSERT_NE(effect, nullptr);
    effect->Play();
    StepSeconds(0.5);
    pool->Release(effect); // straight to the pool, as the stage's own clean-up would
    PayEffect* taken = nullptr;
    for (int i = 0; i < 3 && taken != effect; ++i) {
        taken = pool->GetEffectBase<PayEffect>(PoolType::PayEffect, {});
    }
    ASSERT_EQ(taken, effect);
    StepSeconds(1.5);
    EXPECT_TRUE(effect->GetGameObject()->ActiveSelf()) << "not played this time, so it stays until released";
    effect->Play();
    EXPECT_TRUE(StepUntil([&] { return !effect->GetGameObject()->ActiveSelf(); }, 90));
}

} // namespace
