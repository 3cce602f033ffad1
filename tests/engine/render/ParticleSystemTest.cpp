/*
 * Steps particle systems through simulated time and checks when they play, when they still count
 * as alive and what happens at their end. The fixture advances the frames, so the outcome does not
 * depend on the real clock. Playing and being alive are separate states: a system that has stopped
 * emitting stays alive for as long as its particles could last, and its stop action waits for
 * that.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class ParticleSystemTest : public testing_support::EngineFixture {
protected:
    // Configured before it is attached, as a template would, so playOnAwake sees the fields.
    static ParticleSystem* Make(const std::string& name, float duration, bool loop, float startLifetime = 0,
                                bool playOnAwake = true, Transform* parent = nullptr) {
        auto system = std::make_unique<ParticleSystem>();
        system->duration = duration;
        system->loop = loop;
        system->startLifetime = startLifetime;
        system->playOnAwake = playOnAwake;
        // The object is active from the start, so attaching the component may already start the
        // system. Fields that matter for that have to be set on it before AddComponent takes
        // ownership.
        auto* object = GameObject::Create(name, parent);
        return static_cast<ParticleSystem*>(object->AddComponent(std::move(system)));
    }
};

// Expected frames follow from a step of 1/60 s: at normal speed 60 frames give 1.0 s, short of
// 1.01, so the 61st ends it. At half speed 1.01 s takes 121.2 frames, hence 122.
struct StopCase {
    std::string label;
    float timeScale;
    bool useUnscaledTime;
    float simulationSpeed;
    int expectedFrames; // frames until it no longer plays; 0 for never within 600
};

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDurationOfScaledTime) {
    // 1.01 s keeps the end away from a frame boundary, so float sums cannot move it by a frame.
    const std::vector<StopCase> cases = {
        {"time scale 1", 1, false, 1, 61},       {"time scale 2", 2, false, 1, 31},
        {"time scale 0.5", 0.5f, false, 1, 122}, {"time scale 0 holds it", 0, false, 1, 0},
        {"unscaled time", 0, true, 1, 61},       {"simulation speed 2", 1, false, 2, 31},
    };
    for (const auto& c : cases) {
        // The previous case leaves its own time scale behind, so it is reset before the next
        // system is made.
        Time::SetTimeScale(1);
        ParticleSystem* system = Make("Sparkle", 1.01f, false);
        system->useUnscaledTime = c.useUnscaledTime;
        system->simulationSpeed = c.simulationSpeed;
        Time::SetTimeScale(c.timeScale);
        ASSERT_TRUE(system->IsPlaying()) << c.label << ": playOnAwake";
        const int64_t start = Time::FrameCount();
        const bool stopped = StepUntil([&] { return !system->IsPlaying(); }, 600);
        if (c.expectedFrames == 0) {
            EXPECT_FALSE(stopped) << c.label;
            // Removed before the next case, because this system is still playing and would go on
            // running beside it.
            GameObject::DestroyImmediate(system->GetGameObject());
            continue;
        }
        ASSERT_TRUE(stopped) << c.label;
        EXPECT_EQ(Time::FrameCount() - start, c.expectedFrames) << c.label;
        // The time is held at the duration: 61 frames add up to about 1.017 s, yet 1.01 is
        // reported.
        EXPECT_FLOAT_EQ(system->Time(), 1.01f) << c.label;
        GameObject::DestroyImmediate(system->GetGameObject());
    }
}

TEST_F(ParticleSystemTest, StaysAliveWhileItsParticlesMayLiveThenRunsItsStopAction) {
    ParticleSystem* puff = Make("Puff", 0.5f, false, 1);
    puff->stopAction = ParticleSystemStopAction::Destroy;
    ParticleSystem* glow = Make("Glow", 0.5f, false, 0.25f);
    glow->stopAction = ParticleSystemStopAction::Disable;
    // The Ref turns false once the object is destroyed. The raw puff pointer must not be used
    // after that.
    Ref<GameObject> puffObject = puff->GetGameObject();

    StepSeconds(0.6);
    EXPECT_FALSE(puff->IsPlaying());
    EXPECT_TRUE(puff->IsAlive());
    EXPECT_TRUE(puffObject);
    StepSeconds(0.3); // 0.9 s: glow's particles are gone
    EXPECT_FALSE(glow->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(puffObject);
    StepSeconds(0.7); // 1.6 s
    EXPECT_FALSE(puffObject) << "destroyed once its last particle died";
}

TEST_F(ParticleSystemTest, ALoopPlaysUntilStoppedAndStopLetsParticlesFade) {
    ParticleSystem* smoke = Make("Smoke", 1, true, 0.5f);
    StepSeconds(2.5);
    EXPECT_TRUE(smoke->IsPlaying());
    // After 2.5 s a loop of 1 s stands at 0.5, and the tolerance allows slightly more than one
    // frame.
    EXPECT_NEAR(smoke->Time(), 0.5f, 0.02f) << "wraps within its duration";

    smoke->Stop();
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_TRUE(smoke->IsAlive());
    // Particles emitted just before Stop last 0.5 s, so 0.55 s is enough for them to be gone.
    StepSeconds(0.55);
    EXPECT_FALSE(smoke->IsAlive());

    smoke->Play();
    EXPECT_FLOAT_EQ(smoke->Time(), 0) << "a stopped system starts over";
    // Clearing removes the particles at once, so no step is needed before the system is dead.
    smoke->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(smoke->IsAlive());
}

TEST_F(ParticleSystemTest, PauseHoldsTimeAndPlayResumes) {
    ParticleSystem* fire = Make("Fire", 1, false);
    StepSeconds(0.5);
    fire->Pause();
    const float held = fire->Time();
    StepSeconds(1);
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_TRUE(fire->IsPaused());
    // A paused system is not playing but counts as alive.
    EXPECT_TRUE(fire->IsAlive());
    EXPECT_FLOAT_EQ(fire->Time(), held);
    fire->Play();
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_FLOAT_EQ(fire->Time(), held) << "resumed, not restarted";
}

// The systems start with playOnAwake off and a lifetime of 0, so whether one is alive here depends
// on whether it plays.
TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsFoundInChildren) {
    ParticleSystem* root = Make("Burst", 1, true, 0, false);
    ParticleSystem* child = Make("Sparks", 1, true, 0, false, root->GetTransform());
    ParticleSystem* grandchild = Make("Dust", 1, true, 0, false, child->GetTransform());
    ParticleSystem* hidden = Make("Hidden", 1, true, 0, false, root->GetTransform());
    hidden->GetGameObject()->SetActive(false);
    ASSERT_FALSE(root->IsAlive());

    // The three are the root itself, the child and the grandchild; the search includes the object
    // it starts from.
    EXPECT_EQ(root->GetGameObject()->GetComponentsInChildren<ParticleSystem>().size(), 3u);
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    EXPECT_FALSE(hidden->IsPlaying()) << "inactive children are not found";

    // With false the call stops the root alone, and IsAlive(false) likewise asks about the root
    // alone.
    root->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive()) << "a playing child keeps the whole effect alive";
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeRestartsAFinishedSystemWhenReEnabled) {
    ParticleSystem* hit = Make("Hit", 0.25f, false);
    hit->stopAction = ParticleSystemStopAction::Disable;
    // The system lasts 0.25 s and has no particle lifetime to wait for, so by 0.5 s its stop
    // action has disabled the object.
    StepSeconds(0.5);
    ASSERT_FALSE(hit->GetGameObject()->ActiveSelf());
    hit->GetGameObject()->SetActive(true); // taken from a pool again
    EXPECT_TRUE(hit->IsPlaying());
    EXPECT_FLOAT_EQ(hit->Time(), 0);
}

} // namespace
} // namespace engine
