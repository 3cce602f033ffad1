/*
 * Drives an Animator frame by frame and checks which state each layer is in and how far through it
 * is. Tests build a controller by parsing JSON, from a fixture or inline, attach it to a new
 * GameObject, change parameters or request states, and then call the fixture's step functions.
 * Those changes reach the state machine at the following step, so most checks come after a Step,
 * and checks placed before one pin down what has to be visible at once. State is read back by name
 * and normalised time, where 1 is one full length of the state.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/AnimatorController.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using ParamType = AnimatorControllerParameterType;

// Reads the file in binary, so its bytes arrive unchanged. A file that can't be opened gives an
// empty string and no error here, so callers have to check what they make of the text.
std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::string(TINDLEBY_TEST_FIXTURES) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    // The base fixture is set up first. The controller is parsed anew for each test, and the fatal
    // assertion keeps a test body from running with a null one.
    void SetUp() override {
        EngineFixture::SetUp();
        worker = AnimatorController::Parse("Worker", ReadFixture("animators/Worker.anim.json"));
        ASSERT_NE(worker, nullptr);
    }

    // Creates the object and component first and assigns the controller afterwards, so the
    // animator exists briefly without one. A null controller is accepted, and one test depends on
    // that. Callers get a plain pointer and don't delete it.
    Animator* Make(std::shared_ptr<const AnimatorController> controller, const std::string& name = "Worker") {
        auto* animator = GameObject::Create(name)->AddComponent<Animator>();
        animator->controller = std::move(controller);
        return animator;
    }

    static std::string State(Animator* animator, int layer = 0) {
        return animator->GetCurrentAnimatorStateInfo(layer).name;
    }
    static float Normalized(Animator* animator, int layer = 0) {
        return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }

    // Several animators in one test may share this controller, since parameters and current state
    // are kept per animator.
    std::shared_ptr<AnimatorController> worker;
};

// One condition on a parameter named "p". The fires function gives it a value that meets the
// condition, and holds gives it one that doesn't, often exactly the threshold.
struct ConditionCase {
    std::string type;
    std::string mode;
    float threshold;
    std::function<void(Animator&)> fires;
    std::function<void(Animator&)> holds;
};

TEST_F(AnimatorTest, TransitionsOnEveryConditionKind) {
    // Values sit on or next to the threshold to catch a strict comparison turned into an inclusive
    // one: Greater 2 fires at 3 and holds at 2. The 16777216 case checks that integers are not
    // compared as floats, because a 32-bit float can't represent 16777217 and rounds it to
    // 16777216, which would make Greater false.
    const std::vector<ConditionCase> cases = {
        {"Bool", "If", 0, [](Animator& a) { a.SetBool("p", true); }, [](Animator& a) { a.SetBool("p", false); }},
        {"Bool", "IfNot", 0, [](Animator& a) { a.SetBool("p", false); }, [](Animator& a) { a.SetBool("p", true); }},
        {"Trigger", "If", 0, [](Animator& a) { a.SetTrigger("p"); }, [](Animator&) {}},
        {"Int", "Greater", 2, [](Animator& a) { a.SetInteger("p", 3); }, [](Animator& a) { a.SetInteger("p", 2); }},
        {"Int", "Less", 2, [](Animator& a) { a.SetInteger("p", 1); }, [](Animator& a) { a.SetInteger("p", 2); }},
        {"Int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 2); }, [](Animator& a) { a.SetInteger("p", 3); }},
        {"Int", "NotEqual", 2, [](Animator& a) { a.SetInteger("p", -2); }, [](Animator& a) { a.SetInteger("p", 2); }},
        {"Int", "Greater", 16777216, [](Animator& a) { a.SetInteger("p", 16777217); },
         [](Animator& a) { a.SetInteger("p", 16777216); }},
        {"Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.51f); },
         [](Animator& a) { a.SetFloat("p", 0.5f); }},
        {"Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", -1); }, [](Animator& a) { a.SetFloat("p", 0.5f); }},
        {"Float", "Equals", 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); },
         [](Animator& a) { a.SetFloat("p", 0.25f); }},
        {"Float", "NotEqual", 0.5f, [](Animator& a) { a.SetFloat("p", 0.25f); },
         [](Animator& a) { a.SetFloat("p", 0.5f); }},
    };
    for (const auto& c : cases) {
        // The threshold is part of the label because Int Greater appears twice, and the type and
        // mode alone would not tell a failure in one from the other.
        const std::string label = c.type + " " + c.mode + " " + fmt::format("{}", c.threshold);
        // Doubled braces are how fmt writes a literal brace, while the single pairs take the type,
        // mode and threshold.
        const std::string json = fmt::format(
            R"({{"parameters": [{{"name": "p", "type": "{}"}}],
                "layers": [{{"name": "Base Layer", "states": [{{"name": "Idle", "loop": true}}, {{"name": "Target"}}],
                  "transitions": [{{"from": "Idle", "to": "Target",
                    "conditions": [{{"parameter": "p", "mode": "{}", "threshold": {}}}]}}]}}]}})",
            c.type, c.mode, c.threshold);
        auto controller = AnimatorController::Parse(label, json);
        ASSERT_NE(controller, nullptr) << label;
        // Both animators use the same controller but receive different values, so this also shows
        // that setting a parameter on one leaves the other alone.
        Animator* firing = Make(controller);
        Animator* holding = Make(controller);
        c.fires(*firing);
        c.holds(*holding);
        // One step is enough because the transition has no exit time and depends on its condition
        // alone.
        Step();
        EXPECT_EQ(State(firing), "Target") << label;
        EXPECT_EQ(State(holding), "Idle") << label;
    }
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionConsumesIt) {
    Animator* animator = Make(worker);
    animator->SetFloat("Speed", 1);
    Step();
    ASSERT_EQ(State(animator), "Walk");

    // Walk has no transition on Hit: the trigger stays set, and fires once the worker is back in Idle.
    animator->SetTrigger("Hit");
    // Several updates pass so that a trigger dropped at the end of an update would be noticed.
    Step(3);
    EXPECT_EQ(State(animator), "Walk");
    EXPECT_TRUE(animator->GetBool("Hit"));
    animator->SetFloat("Speed", 0);
    // An update takes one transition per layer here: this step goes from Walk to Idle, and the
    // waiting trigger moves Idle to Hit in the next one.
    Step();
    EXPECT_EQ(State(animator), "Idle");
    Step();
    EXPECT_EQ(State(animator), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit")) << "consumed by the transition it fired";

    // Hit ends by its exit time (0.5 s) and does not fire again.
    StepSeconds(0.55);
    EXPECT_EQ(State(animator), "Idle");
    Step(5);
    EXPECT_EQ(State(animator), "Idle");

    // Both calls come before the next update, so the transition never gets to see the trigger set.
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    Step();
    EXPECT_EQ(State(animator), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, AnyStateTransitionsFireFromEveryStateAndMayRestartTheirTarget) {
    Animator* walking = Make(worker);
    walking->SetFloat("Speed", 1);
    Animator* idle = Make(worker);
    Step();
    ASSERT_EQ(State(walking), "Walk");
    // One animator is in Walk and the other in Idle, so the same trigger has to work from two
    // different states.
    walking->SetTrigger("Die");
    idle->SetTrigger("Die");
    Step();
    EXPECT_EQ(State(walking), "Dead");
    EXPECT_EQ(State(idle), "Dead");
    EXPECT_TRUE(walking->GetCurrentAnimatorStateInfo(0).IsTag("Dead"));
    EXPECT_FALSE(walking->GetBool("Die"));

    // Any-state transitions are tried before the current state's own: Die wins over Speed in Idle.
    Animator* racing = Make(worker);
    racing->SetFloat("Speed", 1);
    racing->SetTrigger("Die");
    Step();
    EXPECT_EQ(State(racing), "Dead");

    // A held bool on an any-state transition restarts its target every update unless it may not re-enter.
    Animator* stunned = Make(worker);
    stunned->SetBool("Stunned", true);
    Animator* panicking = Make(worker);
    panicking->SetBool("Panic", true);
    // The first of the ten updates enters the state at time 0 and the other nine advance it, which
    // gives 9 * kFrame for Stun. Panic is entered again in each update, so its time is still 0
    // after the tenth.
    Step(10);
    EXPECT_EQ(State(stunned), "Stun");
    EXPECT_NEAR(Normalized(stunned), 9 * kFrame, 1e-4);
    EXPECT_EQ(State(panicking), "Panic");
    EXPECT_FLOAT_EQ(Normalized(panicking), 0);
}

// Asks for a state in Update and reads it back in LateUpdate of the same frame.
class Director : public Component {
public:
    // Has to be set before the first step, since both callbacks use it without a null check.
    Animator* animator = nullptr;
    std::string seenInLateUpdate;

protected:
    void Update() override {
        // Limits the request to the second frame, so the first frame can record the default state
        // for comparison.
        if (Time::FrameCount() == 2) {
            animator->Play("Carry");
        }
    }
    void LateUpdate() override { seenInLateUpdate = animator->GetCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextAnimatorUpdate) {
    Animator* animator = Make(worker);
    Step();
    animator->Play("Carry");
    EXPECT_EQ(State(animator), "Idle") << "not before the animator has updated";
    Step();
    EXPECT_EQ(State(animator), "Carry");
    // Carry lasts 0.5 s, so one frame of 1/60 s is 1/30 of it. Unlike a state entered by a
    // transition, one entered by Play already advances in the update that enters it.
    EXPECT_NEAR(Normalized(animator), kFrame / 0.5, 1e-4) << "entered at 0, then advanced by the update";
}

TEST_F(AnimatorTest, PlayFromUpdateIsSeenInLateUpdateOfTheSameFrame) {
    // The animator is made first, so an animator stepped in Update would run before the request.
    Animator* animator = Make(worker);
    auto* director = GameObject::Create("Director")->AddComponent<Director>();
    director->animator = animator;
    Step();
    EXPECT_EQ(director->seenInLateUpdate, "Idle");
    Step();
    // Confirms that this step was the frame in which the director made its request. Otherwise the
    // next check would say nothing about the order within a frame.
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_EQ(director->seenInLateUpdate, "Carry");
}

TEST_F(AnimatorTest, PlayChoosesLayerAndStartTime) {
    Animator* animator = Make(worker);
    // Moves Idle well away from 0, so that keeping its time and restarting it give clearly
    // different results.
    StepSeconds(0.5);
    const float idleTime = Normalized(animator);
    ASSERT_GT(idleTime, 0.45f);

    animator->Play("Idle");
    Step();
    EXPECT_NEAR(Normalized(animator), idleTime + kFrame, 1e-4) << "playing the current state keeps its time";
    animator->Play("Idle", 0, 0);
    Step();
    EXPECT_NEAR(Normalized(animator), kFrame, 1e-4) << "an explicit time restarts it";
    // A state may be named with its layer in front. The start time is a fraction of the state, not
    // seconds: 0.25 plus one frame of a 0.5 s state is about 0.283.
    animator->Play("Base Layer.Carry", 0, 0.25f);
    Step();
    EXPECT_EQ(State(animator), "Carry");
    EXPECT_NEAR(Normalized(animator), 0.25f + kFrame / 0.5f, 1e-4);

    animator->Play("Smile"); // layer -1: the first layer that has it
    animator->CrossFade("Idle", 0.25f, 0);
    Step();
    EXPECT_EQ(State(animator, 1), "Smile");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Face.Smile"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Base Layer.Smile"));
    EXPECT_EQ(State(animator, 0), "Idle") << "CrossFade switches at the next update as Play does";

    // Three different mistakes: a state in no layer, a state that exists but not in the requested
    // layer, and a layer index the controller doesn't have. Each gives one warning and leaves the
    // current state as it was.
    LogCapture log;
    animator->Play("Run");
    animator->Play("Smile", 0);
    animator->Play("Idle", 2);
    Step();
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log.Contains("no state \"Run\""));
    EXPECT_TRUE(log.Contains("no state \"Smile\" in layer 0"));
    EXPECT_EQ(State(animator, 0), "Idle");
}

// One combination of global time scale, update mode and animator speed, with the state to play and
// the progress it should reach.
struct TimeCase {
    std::string label;
    float timeScale;
    AnimatorUpdateMode mode;
    float animatorSpeed;
    std::string state;
    int layer;
    float expected; // normalised time after 30 frames of 1/60 s
};

TEST_F(AnimatorTest, NormalisedTimeFollowsScaledTimeAndSpeeds) {
    const std::vector<TimeCase> cases = {
        {"time scale 1", 1, AnimatorUpdateMode::Normal, 1, "Idle", 0, 0.5f},
        {"time scale 0 holds", 0, AnimatorUpdateMode::Normal, 1, "Idle", 0, 0},
        {"time scale 2 doubles", 2, AnimatorUpdateMode::Normal, 1, "Idle", 0, 1},
        {"unscaled mode ignores time scale 0", 0, AnimatorUpdateMode::UnscaledTime, 1, "Idle", 0, 0.5f},
        {"animator speed", 1, AnimatorUpdateMode::Normal, 0.5f, "Idle", 0, 0.25f},
        {"negative animator speed reads as 0", 1, AnimatorUpdateMode::Normal, -1, "Idle", 0, 0},
        {"shorter state", 1, AnimatorUpdateMode::Normal, 1, "Carry", 0, 1},
        {"state speed 2 times animator speed 0.5", 1, AnimatorUpdateMode::Normal, 0.5f, "Smile", 1, 0.5f},
    };
    for (const auto& c : cases) {
        // The previous case may have left the scale at 0 or 2, so the animator is created and set
        // up at normal scale before the case's own scale applies.
        Time::SetTimeScale(1);
        Animator* animator = Make(worker);
        // The explicit 0 starts the state from its beginning. The request is applied in the first
        // of the 30 steps, which also advances it, so 30 full frames count.
        animator->Play(c.state, c.layer, 0);
        animator->speed = c.animatorSpeed;
        animator->updateMode = c.mode;
        Time::SetTimeScale(c.timeScale);
        Step(30);
        // Progress is elapsed time times both speeds, divided by the state's length. Carry reaches
        // 0.5 s / 0.5 s = 1, and Smile's speed of 2 cancels the animator's 0.5 to give 0.5. A
        // result of 1 is reported as 1 and does not wrap to 0.
        EXPECT_NEAR(Normalized(animator, c.layer), c.expected, 1e-4) << c.label;
        GameObject::DestroyImmediate(animator->GetGameObject());
    }
}

TEST_F(AnimatorTest, ANonLoopingStateKeepsGrowingPastOneWhileItHolds) {
    Animator* animator = Make(worker);
    animator->SetTrigger("Die");
    Step();
    ASSERT_EQ(State(animator), "Dead");
    StepSeconds(2.5);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Dead");
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1);
    // The tolerance is a little more than one frame of 1/60 s, which leaves room for rounding in
    // how many frames make up 2.5 s.
    EXPECT_NEAR(info.normalizedTime, 2.5f, 0.02f);
}

// The exit time is a point that the state passes in each loop, not a threshold that stays open
// afterwards. With a length of 1 s it opens at 0.5 s, 1.5 s and so on, and the condition has to
// hold at that moment.
TEST_F(AnimatorTest, ALoopingExitTimeOpensOncePerLoop) {
    const auto controller = AnimatorController::Parse("Loop", R"({
        "parameters": [{"name": "Go", "type": "Bool"}],
        "layers": [{"name": "Base Layer", "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "B", "exitTime": 0.5,
                           "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})");
    ASSERT_NE(controller, nullptr);
    Animator* animator = Make(controller);
    StepSeconds(0.7); // past 0.5 without the condition
    animator->SetBool("Go", true);
    Step();
    EXPECT_EQ(State(animator), "A") << "the exit at 0.5 has passed for this loop";
    ASSERT_TRUE(StepUntil([&] { return State(animator) == "B"; }, 120));
    // If the exit stayed open after 0.5, the switch would come just after 0.7 s, far outside this
    // tolerance of two frames.
    EXPECT_NEAR(Time::ScaledTime(), 1.5, 2 * kFrame) << "taken at the next loop's 0.5";
}

TEST_F(AnimatorTest, RebindAndReEnableRestoreDefaults) {
    Animator* animator = Make(worker);
    // These values differ from the controller's defaults of 0, true and 3, so each reset can be
    // seen below.
    animator->SetFloat("Speed", 2);
    animator->SetBool("Carrying", false);
    animator->SetInteger("Coins", 20);
    Step(5);
    ASSERT_EQ(State(animator), "Walk");
    ASSERT_EQ(State(animator, 1), "Smile");
    // The trigger and the Play request are both left pending, with no step before Rebind, so it
    // has to discard them as well as reset the states and parameters.
    animator->SetTrigger("Hit");
    animator->Play("Dead");

    animator->Rebind();
    // Checked before any step: Rebind takes effect at once and doesn't wait for the next update.
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(State(animator, 1), "Neutral");
    EXPECT_FLOAT_EQ(Normalized(animator), 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);
    EXPECT_TRUE(animator->GetBool("Carrying"));
    EXPECT_EQ(animator->GetInteger("Coins"), 3);
    EXPECT_FALSE(animator->GetBool("Hit"));
    Step();
    EXPECT_EQ(State(animator), "Idle") << "the pending Play was dropped";

    animator->SetFloat("Speed", 2);
    Step();
    ASSERT_EQ(State(animator), "Walk");
    // Switching the object off and on resets the animator as Rebind does, with no update in
    // between.
    animator->GetGameObject()->SetActive(false);
    animator->GetGameObject()->SetActive(true);
    EXPECT_EQ(State(animator), "Idle") << "re-enabled in the default state";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);

    animator->keepAnimatorStateOnDisable = true;
    animator->SetFloat("Speed", 2);
    Step(2); // into Walk, then one frame of it
    animator->SetEnabled(false);
    // Three frames pass while disabled. Had they counted, they would have added 3 * kFrame / 0.5 =
    // 0.1 to the time checked below.
    Step(3);
    animator->SetEnabled(true);
    EXPECT_EQ(State(animator), "Walk");
    EXPECT_NEAR(Normalized(animator), kFrame / 0.5, 1e-4) << "a disabled animator does not advance";
}

TEST_F(AnimatorTest, BadNamesAndKindsWarnAndChangeNothing) {
    Animator* animator = Make(worker);
    // Covers names that don't exist and names that exist with another type, for setters and
    // getters. A failed read returns 0 or false.
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"SetBool", [&] { animator->SetBool("Running", true); }},
        {"SetFloat", [&] { animator->SetFloat("Coins", 9); }},
        {"SetInteger", [&] { animator->SetInteger("Speed", 9); }},
        {"SetTrigger", [&] { animator->SetTrigger("Carrying"); }},
        {"ResetTrigger", [&] { animator->ResetTrigger("Nothing"); }},
        {"GetFloat", [&] { EXPECT_FLOAT_EQ(animator->GetFloat("Coins"), 0); }},
        {"GetBool", [&] { EXPECT_FALSE(animator->GetBool("Speed")); }},
    };
    for (const auto& [call, run] : calls) {
        // A new capture for each call keeps the counts apart, so exactly one warning belongs to
        // each, and it has to mention the method that was called.
        LogCapture log;
        run();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << call;
        EXPECT_TRUE(log.Contains(call)) << call;
    }
    // The rejected writes left the defaults in place: SetFloat on Coins did not turn its 3 into 9.
    EXPECT_EQ(animator->GetInteger("Coins"), 3);
    EXPECT_TRUE(animator->GetBool("Carrying"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0);

    EXPECT_TRUE(animator->HasParameter("Hit", ParamType::Trigger));
    EXPECT_FALSE(animator->HasParameter("Hit", ParamType::Bool));
    EXPECT_FALSE(animator->HasParameter("Nothing", ParamType::Float));
    // Still the controller's seven parameters, so the unknown names used above were not added.
    EXPECT_EQ(animator->Parameters().size(), 7u);
    EXPECT_EQ(animator->GetLayerIndex("Face"), 1);
}

TEST_F(AnimatorTest, WithoutAControllerWarnsOnceAndSwappingOneInRebinds) {
    Animator* animator = Make(nullptr);
    {
        // Three operations run without a controller, yet one warning is expected in total, so a
        // missing controller doesn't fill the log frame after frame.
        LogCapture log;
        animator->SetFloat("Speed", 1);
        animator->Play("Walk");
        Step();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "");
        EXPECT_TRUE(animator->Parameters().empty());
    }

    // The new controller is in use as soon as the animator is next asked, without a step. It
    // starts in its default state, so the earlier Play("Walk") has no effect.
    animator->controller = worker;
    EXPECT_EQ(State(animator), "Idle");
    animator->SetFloat("Speed", 1);
    Step();
    EXPECT_EQ(State(animator), "Walk");

    // "Open" is both a parameter and a state here, which is allowed because the two are looked up
    // separately.
    const auto other = AnimatorController::Parse("Door", R"({"parameters": [{"name": "Open", "type": "Bool"}],
        "layers": [{"name": "Base Layer", "defaultState": "Shut", "states": [{"name": "Shut"}, {"name": "Open"}]}]})");
    ASSERT_NE(other, nullptr);
    animator->controller = other;
    EXPECT_EQ(State(animator), "Shut");
    EXPECT_TRUE(animator->HasParameter("Open", ParamType::Bool));
    // Swapping controllers replaces the parameter set and doesn't merge it with the previous one.
    EXPECT_FALSE(animator->HasParameter("Speed", ParamType::Float));
}

} // namespace
} // namespace engine
