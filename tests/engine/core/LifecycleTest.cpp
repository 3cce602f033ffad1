/*
 * Runs the engine frame by frame and checks which component hooks fire, in what order and on which
 * frame. Recorder components append a tagged entry to one shared journal from each override except
 * FixedUpdate, which only counts, and a test compares the journal with the exact list it expects.
 * The fixture empties the journal before a test starts, and tests clear it again between steps to
 * look at one frame by itself. Later tests cover fixed-step timing, refused time values, and pause
 * and quit.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Has static storage, so entries would carry over from one test to the next in the same process
// without the clear in SetUp.
std::vector<std::string> journal;

// Records every hook it receives, so tests read the order back.
class Recorder : public Component {
public:
    explicit Recorder(std::string t) : tagName(std::move(t)) {}
    std::string tagName;
    // Counted rather than journalled: a 1/60 s frame is shorter than a 20 ms fixed step, so some
    // frames hold a step and others none, which would upset the exact lists.
    int fixedCount = 0;

protected:
    void Awake() override { journal.push_back(tagName + ".Awake"); }
    void OnEnable() override { journal.push_back(tagName + ".OnEnable"); }
    void Start() override { journal.push_back(tagName + ".Start"); }
    void FixedUpdate() override { ++fixedCount; }
    void Update() override { journal.push_back(tagName + ".Update"); }
    void LateUpdate() override { journal.push_back(tagName + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tagName + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { journal.push_back(tagName + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { journal.push_back(tagName + ".Quit"); }
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, OrderOfHooksAcrossAFrame) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>("a");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>("b");
    // No frame has run yet. AddComponent itself runs Awake and then OnEnable, so a has had both
    // before b exists.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    journal.clear();

    Step();
    // Hooks go phase by phase, not object by object: both Starts come before the first Update, and
    // both Updates before the first LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate"}));
    journal.clear();

    // Destroy is deferred, so a still gets Update and LateUpdate in the coming frame, and its
    // OnDisable and OnDestroy follow b's LateUpdate.
    GameObject::Destroy(a);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                                 "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnFirstActivationAndStartOnce) {
    GameObject* a = GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Recorder>("a");
    EXPECT_TRUE(journal.empty()) << "no Awake while inactive";
    Step();
    EXPECT_TRUE(journal.empty());

    // The first activation gives Awake and OnEnable, the second only OnEnable. Start waits for a
    // frame, so toggling before the Step does not produce it.
    a->SetActive(true);
    a->SetActive(false);
    a->SetActive(true);
    Step();
    a->SetActive(false);
    a->SetActive(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start",
                                                 "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable",
                                                 "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndDestroyWithoutAwakeSendsNothing) {
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>("a");
    // AddComponent has already run Awake and OnEnable, so disabling adds OnDisable. Start has not
    // run by then and stays away while the component is disabled.
    rec->SetEnabled(false);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    journal.clear();

    GameObject* sleeping = GameObject::Create("s");
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>("s");
    GameObject::DestroyImmediate(sleeping);
    EXPECT_TRUE(journal.empty()) << "OnDestroy runs only for components that woke";
}

TEST_F(LifecycleTest, FixedUpdateRunsEveryTwentyMillisecondsOfScaledTime) {
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>("a");
    Step(60); // one second at 60 fps
    // 60 frames of 1/60 s make 1 s of game time, and 1 s / 0.02 s = 50 steps.
    EXPECT_EQ(rec->fixedCount, 50);

    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(rec->fixedCount, 50) << "a time scale of 0 stops fixed steps";

    // 30 frames of 1/60 s at double speed are again 1 s of game time, so 50 more steps bring the
    // total to 100.
    Time::SetTimeScale(2);
    Step(30);
    EXPECT_EQ(rec->fixedCount, 100);
}

// A time scale or a frame length that is not a finite number used to stay for the rest of the run: a NaN in the
// step accumulator stops fixed steps for good, and NaN or infinite game time never (or always) reaches a delay.
TEST_F(LifecycleTest, NonFiniteTimeScaleOrFrameIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float scale;
        double dt;
    };
    const Case cases[] = {{"NaN time scale", nan, kFrame},
                          {"infinite time scale", inf, kFrame},
                          {"NaN frame", 1, nan},
                          {"infinite frame", 1, inf}};
    auto* rec = GameObject::Create("a")->AddComponent<Recorder>("a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a known scale in force first, so a refused value has to leave exactly 1 behind,
        // whatever the previous case did.
        Time::SetTimeScale(1);
        Time::SetTimeScale(c.scale);
        EXPECT_EQ(Time::TimeScale(), 1.0f) << "the scale in force stays";
        Step(1, c.dt);
        EXPECT_TRUE(std::isfinite(Time::ScaledTime()));
        EXPECT_TRUE(std::isfinite(Time::UnscaledTime()));
        EXPECT_TRUE(std::isfinite(Time::DeltaTime()));
        const int before = rec->fixedCount;
        Step(60);
        // One second holds 50 steps, but time left in the accumulator by earlier frames can move
        // one step across the edge, hence the tolerance of 1.
        EXPECT_NEAR(rec->fixedCount - before, 50, 1) << "fixed steps go on";
    }
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>("a");
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>("off");
    off->SetActive(false);
    journal.clear();
    Application::Pause(true);
    // Repeats the state already in force, so it must not add a second a.Pause to the journal.
    Application::Pause(true);
    Application::Pause(false);
    Application::Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "a.Resume", "a.Quit"}));
    EXPECT_TRUE(Application::IsQuitting());
}

// A component that spawns another during Update: the new one starts next frame, before its first Update.
class Spawner : public Component {
protected:
    void Update() override {
        if (!spawned) {
            spawned = true;
            GameObject::Create("late")->AddComponent<Recorder>("late");
        }
    }
    // Keeps the second Step from spawning another recorder, whose Awake and OnEnable would land in
    // the second expected list.
    bool spawned = false;
};

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

} // namespace
} // namespace engine
