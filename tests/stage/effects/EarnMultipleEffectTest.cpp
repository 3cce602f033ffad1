/*
 * Checks a burst of icons from its start to its return to idle: the fan-out, the curved flight,
 * the end effect, and the ways it can be cut short. Each test starts a Play, steps frames and
 * reads the burst's data and its icons' transforms in between. The expected moments rest on the
 * duration and linear curves given in SetUp and on 60 frames a second. The tasks from Play are
 * kept in locals and asked at the end how they finished.
 */
#include "stage/effects/EarnMultipleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/util/MathUtil.h"
#include "stage/InGameManager.h"
#include "stage/effects/PoolFixture.h"
#include "ui/framework/UIManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class EarnMultipleEffectTest : public stage_testing::PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        StartStage();
        UI::UIManager* manager = UI::UIManager::Instance();
        ASSERT_NE(manager, nullptr);
        engine::GameObject* counter =
            engine::GameObject::CreateWith<engine::RectTransform>("Counter", manager->GetTransform());
        target = counter->GetTransform();
        target->SetPosition({900, 1800, 0});
        icon = std::make_shared<engine::Sprite>();
        // The true includes inactive objects, so a burst that is hidden while idle is still found.
        std::vector<EarnMultipleEffect*> bursts =
            manager->EffectGroup()->GetGameObject()->GetComponentsInChildren<EarnMultipleEffect>(true);
        ASSERT_FALSE(bursts.empty());
        burst = bursts.front();
        // With 1.5 seconds the fan-out takes a third, 0.5 seconds or 30 frames; the step counts in
        // the tests are chosen around that.
        burst->duration = 1.5f;
        burst->appearCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        burst->moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    }

    // Keeps the order of the data list, so the first icon belongs to the first data entry. The
    // check against the arc relies on that pairing.
    std::vector<engine::Image*> Icons() const {
        std::vector<engine::Image*> icons;
        for (const EarnMultipleEffect::EffectData& data : burst->EffectDataList()) {
            icons.push_back(data.Icon.Get());
        }
        return icons;
    }

    // Counts by each icon's own active flag, so a hidden parent does not change the result.
    int ShownIcons() const {
        int shown = 0;
        for (engine::Image* image : Icons()) {
            shown += image->GetGameObject()->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    engine::Transform* target = nullptr;
    engine::SpritePtr icon;
    EarnMultipleEffect* burst = nullptr;
};

// The parameter is the count handed to Play.
class BurstCountTest : public EarnMultipleEffectTest, public testing::WithParamInterface<int> {};

// The count is not the number of icons: a grant of 0, 3 or 3000 flies the whole group, fans out within a unit of
// the start, arcs level with the start first and lands where the target was when it began, fading to a fifth.
TEST_P(BurstCountTest, EveryIconOfTheGroupFliesWhateverTheCount) {
    const int groupSize = static_cast<int>(burst->EffectDataList().size());
    ASSERT_EQ(groupSize, 10) << "the shipped burst has ten icons";
    const engine::Vector3 start{200, 300, 0};
    const engine::Vector3 aimed = target->Position();
    engine::Task<> flight = burst->Play(icon, start, target, GetParam());
    ASSERT_TRUE(burst->IsPlaying());
    EXPECT_EQ(ShownIcons(), groupSize);
    for (const EarnMultipleEffect::EffectData& data : burst->EffectDataList()) {
        EXPECT_EQ(data.Icon->GetSprite(), icon);
        EXPECT_EQ(data.startPosition, start);
        EXPECT_LE(engine::Vector3::Distance(data.appearPosition, start), 1.0001f);
        // The control point takes x from the target and the rest from the start: from (200, 300)
        // to (900, 1800) it is (900, 300), so the path leaves sideways and arrives upwards.
        EXPECT_EQ(data.bezierPosition, (engine::Vector3{aimed.x, start.y, start.z}));
        EXPECT_EQ(data.endPosition, aimed);
    }
    // The fan-out: a third of the duration, growing from half size, never beyond one unit of the start.
    StepSeconds(0.25);
    // Half of the fan-out has passed, so a linear growth from 0.5 to 1 stands near 0.75, clear of
    // both bounds.
    for (engine::Image* image : Icons()) {
        EXPECT_LE(engine::Vector3::Distance(image->GetTransform()->Position(), start), 1.0001f);
        EXPECT_GT(image->GetTransform()->LocalScale().x, 0.5f);
        EXPECT_LT(image->GetTransform()->LocalScale().x, 1.0f);
    }
    target->SetPosition({100, 1000, 0}); // a burst keeps its aim
    StepSeconds(0.3);
    // 0.55 seconds have passed by now, just beyond the fan-out, so the icon has its full size.
    EXPECT_FLOAT_EQ(Icons().front()->GetTransform()->LocalScale().x, 1.0f);
    // In flight, each icon is on its curve from its fan-out point.
    StepSeconds(0.5);
    float lowestAlpha = 1;
    const engine::Vector3 probe = Icons().front()->GetTransform()->Position();
    const EarnMultipleEffect::EffectData& first = burst->EffectDataList().front();
    float best = 1e9f;
    // The icon's share of the flight is not known here, so the nearest of 101 points on the curve
    // is taken. Near the end, where the curve runs fastest, neighbouring points are about 30 units
    // apart (twice the 1500 rise, over 100 steps), so a place on the curve is within about 15 of
    // one.
    for (int i = 0; i <= 100; ++i) {
        const engine::Vector3 onCurve = Utils::MathUtil::GetBezierPosition(first.appearPosition, first.endPosition,
                                                                           first.bezierPosition, i / 100.0f);
        best = std::min(best, engine::Vector3::Distance(onCurve, probe));
    }
    EXPECT_LT(best, 15.0f) << "off the arc";
    // The lowest alpha is gathered while icons are still shown, because the loop ends only once
    // they are hidden or the burst is idle.
    while (ShownIcons() > 0 && burst->IsPlaying()) {
        for (engine::Image* image : Icons()) {
            lowestAlpha = std::min(lowestAlpha, image->color.a);
        }
        Step();
    }
    EXPECT_NEAR(lowestAlpha, 0.2f, 0.02f) << "fades to a fifth, not out";
    // Hidden icons keep their last position, so the landing place can still be read: the old aim
    // at (900, 1800), not the moved target.
    for (engine::Image* image : Icons()) {
        EXPECT_EQ(image->GetTransform()->Position(), aimed);
    }
    engine::ParticleSystem* end = burst->EndEffect();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->GetTransform()->Position(), (engine::Vector3{100, 1000, 0})) << "the burst lights where it is now";
    ASSERT_TRUE(StepUntil([&] { return !burst->IsPlaying(); }, 60));
    EXPECT_TRUE(flight.IsCompletedSuccessfully());
    EXPECT_EQ(ShownIcons(), 0);
}

// Covers no count, a negative one, fewer than the group, exactly the group and far more; the
// expectations are the same for each.
INSTANTIATE_TEST_SUITE_P(Counts, BurstCountTest, testing::Values(0, -1, 3, 10, 3000));

// An emptied group (bad content) and a target gone in flight must still give the burst back to its set.
TEST_F(EarnMultipleEffectTest, ABurstWithoutIconsOrWithItsTargetGoneEndsIdle) {
    engine::Task<> flight = burst->Play(icon, {0, 0, 0}, target, 5);
    // 40 frames are about 0.67 seconds, past the fan-out, so the target goes while the icons are
    // flying.
    Step(40);
    // Copied before the target is destroyed, since the pointer must not be read afterwards.
    const engine::Vector3 aimed = target->Position();
    engine::GameObject::Destroy(target->GetGameObject());
    ASSERT_TRUE(StepUntil([&] { return !burst->IsPlaying(); }, 300));
    EXPECT_TRUE(flight.IsCompletedSuccessfully());
    EXPECT_EQ(burst->EndEffect()->GetTransform()->Position(), aimed) << "lit where the icons landed";
    EXPECT_EQ(ShownIcons(), 0);

    // The burst is put together by hand, with its end effect and an empty icon group already there
    // when the component is added.
    engine::GameObject* bare =
        engine::GameObject::CreateWith<engine::RectTransform>("BareBurst", UI::UIManager::Instance()->EffectGroup());
    engine::GameObject* end = engine::GameObject::CreateWith<engine::RectTransform>(":endEffect", bare->GetTransform());
    auto* particles = end->AddComponent<engine::ParticleSystem>();
    particles->loop = true; // a looping end effect would otherwise keep it busy for ever
    particles->duration = 0.3f;
    engine::GameObject::CreateWith<engine::RectTransform>(":iconGroup", bare->GetTransform());
    auto* empty = bare->AddComponent<EarnMultipleEffect>();
    EXPECT_TRUE(empty->EffectDataList().empty());
    engine::GameObject* counter =
        engine::GameObject::CreateWith<engine::RectTransform>("Counter2", UI::UIManager::Instance()->GetTransform());
    engine::Task<> nothing = empty->Play(icon, {0, 0, 0}, counter->GetTransform(), 0);
    // Even with nothing to fly the burst counts as playing at first, and must then come to its end
    // by itself.
    EXPECT_TRUE(empty->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return !empty->IsPlaying(); }, 300));
    EXPECT_TRUE(nothing.IsCompletedSuccessfully());
    EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(EarnMultipleEffectTest, AStageChangeEndsABurstAtOnceAndItPlaysAgain) {
    engine::Task<> flight = burst->Play(icon, {0, 0, 0}, target, 5);
    // 50 frames are about 0.83 seconds, so the icons are in flight when the stage changes.
    Step(50);
    ASSERT_GT(ShownIcons(), 0);
    InGameManager* manager = InGameManager::Instance();
    ASSERT_TRUE(manager->ChangeStage(manager->StageData()->key));
    // No frame is stepped after the change, so these hold only if the change itself stops the
    // burst and hides its parts.
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_EQ(ShownIcons(), 0);
    EXPECT_FALSE(burst->EndEffect()->GetGameObject()->ActiveSelf());
    engine::Task<> again = burst->Play(icon, {0, 0, 0}, target, 5);
    // A few frames give anything left over from the stopped flight time to run against the new
    // one.
    Step(3);
    EXPECT_TRUE(burst->IsPlaying()) << "the stopped burst's wake-up leaves the new one alone";
    EXPECT_EQ(ShownIcons(), 10);
    ASSERT_TRUE(StepUntil([&] { return !burst->IsPlaying(); }, 300));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    // The interrupted flight only has to be over; whether it counts as a success is left open.
    EXPECT_TRUE(flight.IsCompleted());
}

} // namespace
