#include "stage/effects/EarnEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/data/StageInfoGameData.h"
#include "stage/InGameManager.h"
#include "stage/effects/EarnMultipleEffect.h"
#include "stage/effects/EffectManager.h"
#include "stage/effects/PoolFixture.h"
#include "ui/framework/UIManager.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The main scene with its fixed set of earn effects under the screen manager's effect group, and a counter to fly
// to on the same canvas.
class EarnEffectTest : public stage_testing::PoolFixture {
protected:
    void SetUp() override {
        PoolFixture::SetUp();
        StartStage();
        UI::UIManager* manager = UI::UIManager::Instance();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->EffectGroup(), nullptr);
        engine::GameObject* counter =
            engine::GameObject::CreateWith<engine::RectTransform>("Counter", manager->GetTransform());
        target = counter->GetTransform();
        target->SetPosition({900, 1800, 0});
        icon = std::make_shared<engine::Sprite>();
    }

    static std::vector<EarnEffect*> Singles() {
        return UI::UIManager::Instance()->EffectGroup()->GetGameObject()->GetComponentsInChildren<EarnEffect>(true);
    }
    static std::vector<EarnMultipleEffect*> Bursts() {
        return UI::UIManager::Instance()->EffectGroup()->GetGameObject()->GetComponentsInChildren<EarnMultipleEffect>(
            true);
    }
    static EffectManager* Effects() { return EffectManager::Instance(); }

    // A flight with a linear curve, so the icon's place and look can be computed from the time flown.
    static EarnEffect* LinearSingle() {
        EarnEffect* effect = Singles().front();
        effect->duration = 1.5f;
        effect->curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        return effect;
    }

    static bool InFlight(const EarnEffect* effect) {
        const engine::Image* image = effect->IconImage();
        return effect->IsPlaying() && image->GetGameObject()->ActiveSelf() && !effect->IconAnimator()->Enabled();
    }

    // Idle and put away: the icon and the end effect hidden.
    static void ExpectIdle(const EarnEffect* effect) {
        EXPECT_FALSE(effect->IsPlaying());
        EXPECT_FALSE(effect->IconImage()->GetGameObject()->ActiveSelf());
    }

    engine::Transform* target = nullptr;
    engine::SpritePtr icon;
};

// The icon must land on the counter even when the counter moves (a list scrolls), shrink from 1.5 to 1 and fade
// over the second half; an effect that never becomes idle again is lost to every later earn.
TEST_F(EarnEffectTest, TheIconFollowsAMovingTargetShrinksAndFadesAndEndsAtIt) {
    EarnEffect* effect = LinearSingle();
    const engine::Vector3 start{100, 200, 0};
    engine::Task<> flight = effect->Play(icon, start, target);
    ASSERT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->IconImage()->GetSprite(), icon);
    EXPECT_TRUE(effect->IconAnimator()->Enabled()) << "the pop-in plays first";
    EXPECT_EQ(effect->GetTransform()->Position(), start);

    ASSERT_TRUE(StepUntil([&] { return InFlight(effect); }, 60)) << "the pop-in lasts a quarter second";
    int flightFrames = 0;
    float lastScale = 1.6f;
    bool sawHalfAlpha = false;
    while (InFlight(effect) && flightFrames < 200) {
        const float scale = effect->IconImage()->GetTransform()->LocalScale().x;
        const float alpha = effect->IconImage()->color.a;
        const engine::Vector3 position = effect->GetTransform()->Position();
        const engine::Vector3 aim = target->Position();
        // On the line from the start to where the target is now, at the share that the scale shows.
        const float b = (1.5f - scale) / 0.5f;
        EXPECT_NEAR(position.x, start.x + b * (aim.x - start.x), 0.5f) << "frame " << flightFrames;
        EXPECT_NEAR(position.y, start.y + b * (aim.y - start.y), 0.5f) << "frame " << flightFrames;
        EXPECT_LE(scale, lastScale);
        EXPECT_GE(scale, 1.0f);
        if (b < 0.49f) {
            EXPECT_FLOAT_EQ(alpha, 1.0f) << "no fade before half-way";
        } else if (b > 0.51f) {
            EXPECT_NEAR(alpha, 1 - b, 1e-4f);
        } else {
            sawHalfAlpha = sawHalfAlpha || std::abs(alpha - 0.5f) < 0.02f;
        }
        lastScale = scale;
        if (flightFrames == 45) {
            target->SetPosition({300, 1500, 0}); // the counter moves half-way
        }
        Step();
        ++flightFrames;
    }
    EXPECT_NEAR(flightFrames, 90, 2) << "1.5 s at 60 frames a second";
    EXPECT_TRUE(sawHalfAlpha);
    EXPECT_FLOAT_EQ(lastScale, 1.0f);
    EXPECT_EQ(effect->GetTransform()->Position(), (engine::Vector3{300, 1500, 0})) << "ends at the moved target";
    // Then the burst at the target, and only when it has stopped is the effect free again.
    engine::ParticleSystem* end = effect->EndEffect();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(effect->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return !effect->IsPlaying(); }, 60));
    EXPECT_FALSE(end->IsPlaying());
    EXPECT_TRUE(flight.IsCompletedSuccessfully());
    ExpectIdle(effect);
}

enum class Interruption { TargetDestroyed, StageChanged, NoTarget };

struct EndCase {
    const char* what;
    Interruption interruption;
    int atFrame; // frames after the start
};

class EarnEffectEndTest : public EarnEffectTest, public testing::WithParamInterface<EndCase> {
protected:
    void Interrupt(Interruption interruption) {
        switch (interruption) {
            case Interruption::TargetDestroyed:
                engine::GameObject::Destroy(target->GetGameObject());
                break;
            case Interruption::StageChanged: {
                InGameManager* manager = InGameManager::Instance();
                ASSERT_NE(manager->StageData(), nullptr);
                ASSERT_TRUE(manager->ChangeStage(manager->StageData()->key));
                break;
            }
            case Interruption::NoTarget:
                break;
        }
    }
};

// Each way a flight can lose its reason must still leave the effect idle and whole: a stuck IsPlaying takes one
// of the few effects out of use until the game restarts.
TEST_P(EarnEffectEndTest, TheEffectEndsCleanlyAndPlaysAgain) {
    const EndCase& c = GetParam();
    EarnEffect* effect = LinearSingle();
    engine::LogCapture capture;
    if (c.interruption == Interruption::NoTarget) {
        engine::Task<> none = effect->Play(icon, {0, 0, 0}, nullptr);
        EXPECT_TRUE(none.IsCompleted());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no target"));
    } else {
        engine::Task<> flight = effect->Play(icon, {100, 200, 0}, target);
        Step(c.atFrame);
        ASSERT_TRUE(effect->IsPlaying());
        const engine::Vector3 lastSeen = target->Position();
        Interrupt(c.interruption);
        ASSERT_TRUE(StepUntil([&] { return !effect->IsPlaying(); }, 200));
        if (c.interruption == Interruption::TargetDestroyed) {
            EXPECT_EQ(effect->GetTransform()->Position(), lastSeen) << "ends where the target was last seen";
        }
        Step();
        EXPECT_TRUE(flight.IsCompleted());
    }
    ExpectIdle(effect);
    EXPECT_FALSE(effect->EndEffect()->IsPlaying());

    // Reusable: a new flight to a live target runs to its end.
    engine::GameObject* counter =
        engine::GameObject::CreateWith<engine::RectTransform>("Counter2", UI::UIManager::Instance()->GetTransform());
    counter->GetTransform()->SetPosition({500, 900, 0});
    engine::Task<> again = effect->Play(icon, {0, 0, 0}, counter->GetTransform());
    EXPECT_TRUE(effect->IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return !effect->IsPlaying(); }, 300));
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(effect->GetTransform()->Position(), (engine::Vector3{500, 900, 0}));
    ExpectIdle(effect);
}

INSTANTIATE_TEST_SUITE_P(Endings, EarnEffectEndTest,
                         testing::Values(EndCase{"TargetDestroyedDuringPopIn", Interruption::TargetDestroyed, 3},
                                         EndCase{"TargetDestroyedInFlight", Interruption::TargetDestroyed, 40},
                                         EndCase{"StageChangedDuringPopIn", Interruption::StageChanged, 3},
                                         EndCase{"StageChangedInFlight", Interruption::StageChanged, 40},
                                         EndCase{"StageChangedDuringEndEffect", Interruption::StageChanged, 110},
                                         EndCase{"NoTargetGiven", Interruption::NoTarget, 0}),
                         [](const testing::TestParamInfo<EndCase>& param) { return std::string(param.param.what); });

// A stage change ends flights at once, not at their next frame: the new stage's first earn finds them free.
TEST_F(EarnEffectTest, AStageChangeFreesEveryEffectAtOnce) {
    for (int i = 0; i < static_cast<int>(Singles().size()); ++i) {
        ASSERT_NE(Effects()->PlayEarnEffect({0, 0, 0}, target, icon), nullptr);
    }
    ASSERT_NE(Effects()->PlayEarnEffect({0, 0, 0}, target, icon, 5), nullptr);
    Step(30);
    InGameManager* manager = InGameManager::Instance();
    ASSERT_TRUE(manager->ChangeStage(manager->StageData()->key));
    for (EarnEffect* effect : Singles()) {
        ExpectIdle(effect);
    }
    for (EarnMultipleEffect* burst : Bursts()) {
        EXPECT_FALSE(burst->IsPlaying());
    }
    // A flight started right after is not ended by the old one's wake-up.
    EarnEffect* next = Effects()->PlayEarnEffect({0, 0, 0}, target, icon);
    ASSERT_NE(next, nullptr);
    Step(5);
    EXPECT_TRUE(next->IsPlaying());
    EXPECT_TRUE(next->IconImage()->GetGameObject()->ActiveSelf());
}

TEST_F(EarnEffectTest, APlayWhileFlyingIsDroppedAndLeavesTheFlightAlone) {
    EarnEffect* effect = LinearSingle();
    engine::Task<> first = effect->Play(icon, {0, 0, 0}, target);
    Step(5);
    engine::LogCapture capture;
    const auto other = std::make_shared<engine::Sprite>();
    engine::Task<> second = effect->Play(other, {50, 50, 0}, target);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "already playing"));
    EXPECT_EQ(effect->IconImage()->GetSprite(), icon);
    ASSERT_TRUE(StepUntil([&] { return !effect->IsPlaying(); }, 300));
    EXPECT_EQ(effect->GetTransform()->Position(), target->Position());
}

// The set is fixed: an earn picks the first idle effect in the group, a hidden one too, and with none idle the
// earn shows nothing rather than cutting a running flight short.
TEST_F(EarnEffectTest, PlayEarnEffectPicksTheFirstIdleOneAndDoesNothingWithNoneIdle) {
    std::vector<EarnEffect*> singles = Singles();
    ASSERT_GE(singles.size(), 2u);
    singles[0]->GetGameObject()->SetActive(false);
    std::vector<EarnEffect*> picked;
    for (size_t i = 0; i < singles.size(); ++i) {
        picked.push_back(Effects()->PlayEarnEffect({10, 10, 0}, target, icon));
    }
    EXPECT_EQ(picked, singles) << "in hierarchy order, the hidden first one included";
    EXPECT_TRUE(singles[0]->GetGameObject()->ActiveSelf()) << "a hidden effect is shown to play";
    Step(10);
    const engine::Vector3 before = singles[1]->GetTransform()->Position();
    EXPECT_EQ(Effects()->PlayEarnEffect({999, 999, 0}, target, icon), nullptr);
    Step();
    for (EarnEffect* effect : singles) {
        EXPECT_TRUE(effect->IsPlaying());
    }
    EXPECT_NE(singles[1]->GetTransform()->Position(), (engine::Vector3{999, 999, 0}));
    EXPECT_EQ(singles[1]->GetTransform()->Position(), before) << "still in its pop-in at its own start";

    // Bursts come from their own set.
    std::vector<EarnMultipleEffect*> bursts = Bursts();
    ASSERT_FALSE(bursts.empty());
    for (EarnMultipleEffect* burst : bursts) {
        EXPECT_EQ(Effects()->PlayEarnEffect({10, 10, 0}, target, icon, 3), burst);
    }
    EXPECT_EQ(Effects()->PlayEarnEffect({10, 10, 0}, target, icon, 3), nullptr);

    ASSERT_TRUE(StepUntil(
        [&] {
            for (EarnEffect* effect : singles) {
                if (effect->IsPlaying()) {
                    return false;
                }
            }
            return true;
        },
        400));
    EXPECT_EQ(Effects()->PlayEarnEffect({10, 10, 0}, target, icon), singles[0]) << "free again once ended";
}

} // namespace
