/*
 * These tests feed JSON text to AnimatorController::Parse and check both outcomes. A good fixture
 * file must yield a controller whose parameters, layers, states and transitions match it, with
 * names resolved to indices. Broken text must yield null and an error that names the controller
 * and the place of the fault.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Reads a whole fixture file into a string. A file that cannot be opened gives an empty string,
// which then shows up as a failed parse in the caller.
std::string ReadFixture(const std::string& relative) {
    std::ifstream in(std::string(TINDLEBY_TEST_FIXTURES) + "/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnimatorControllerTest, ParsesTheWorkerFixture) {
    auto controller = AnimatorController::Parse("Worker", ReadFixture("animators/Worker.anim.json"));
    // Everything below dereferences the controller, so a failed parse has to end the test here.
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Name(), "Worker");

    const auto& parameters = controller->Parameters();
    ASSERT_EQ(parameters.size(), 7u);
    EXPECT_EQ(parameters[1].type, AnimatorControllerParameterType::Bool);
    EXPECT_TRUE(parameters[1].defaultBool);
    EXPECT_EQ(parameters[2].defaultInt, 3);
    EXPECT_EQ(parameters[3].type, AnimatorControllerParameterType::Trigger);
    // Lookups return an index into the parameter list, or -1 when the name is unknown.
    EXPECT_EQ(controller->FindParameter("Coins"), 2);
    EXPECT_EQ(controller->FindParameter("coins"), -1) << "names are case-sensitive";

    ASSERT_EQ(controller->Layers().size(), 2u);
    const AnimatorControllerLayer& base = controller->Layers()[0];
    // defaultState is an index into states, so the cast only satisfies the vector's unsigned
    // subscript.
    EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "Idle") << "defaultState, not the first";
    EXPECT_EQ(base.states[0].tag, "Moving");
    EXPECT_FLOAT_EQ(base.states[0].length, 0.5f);
    EXPECT_FALSE(base.states[2].loop) << "loop defaults to false";

    // Any-state transitions are tried first, whatever their place in the file.
    ASSERT_EQ(base.transitions.size(), 7u);
    // kAnyState stands in the place of a source state's index. The first transition from an
    // ordinary state appears only at index 3.
    EXPECT_EQ(base.transitions[0].from, AnimatorTransition::kAnyState);
    EXPECT_EQ(base.transitions[0].to, base.FindState("Dead"));
    EXPECT_FALSE(base.transitions[0].canTransitionToSelf);
    EXPECT_TRUE(base.transitions[2].canTransitionToSelf);
    EXPECT_EQ(base.transitions[3].from, base.FindState("Idle"));

    const AnimatorControllerLayer& face = controller->Layers()[1];
    EXPECT_FLOAT_EQ(face.states[1].speed, 2);
    // The fixture needs no separate flag for this; giving the time is enough.
    EXPECT_TRUE(face.transitions[1].hasExitTime) << "an exitTime alone turns the exit time on";
}

// A broken controller and a piece of the message it must log. Only a part is matched, so the rest
// of the wording may change.
struct BadCase {
    std::string label;
    std::string json;
    std::string expectedLog;
};

// Each input has a fault in a known place, and the expected text mostly includes the path to it,
// such as layers[0].transitions[0], so that a content author can find it.
TEST(AnimatorControllerTest, RefusesBrokenControllersWithTheFaultsPlace) {
    // Two valid states and one Int and one Trigger parameter, shared by the transition cases so
    // that the transition is the only thing wrong.
    const std::string states = R"("states": [{"name": "A"}, {"name": "B"}])";
    const std::string params = R"("parameters": [{"name": "n", "type": "Int"}, {"name": "t", "type": "Trigger"}])";
    // Wraps one transition in an otherwise valid controller with a single layer, which is why its
    // faults are reported under layers[0].transitions[0].
    auto withTransition = [&](const std::string& transition) {
        return "{" + params + R"(, "layers": [{"name": "L", )" + states + R"(, "transitions": [)" + transition + "]}]}";
    };
    // The parameter cases have an empty layer list as well, yet the parameter's fault must still
    // be reported. The unknown-state cases give an exitTime so that they do not also break the
    // rule that a transition needs conditions or an exit time.
    const std::vector<BadCase> cases = {
        {"not JSON", "{\"layers\": [", "not a JSON object"},
        {"an array", "[]", "not a JSON object"},
        {"no layers", R"({"parameters": []})", "at least one layer"},
        {"layer without states", R"({"layers": [{"name": "L", "states": []}]})", "layers[0]: needs at least one"},
        {"state length 0", R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0}]}]})",
         "layers[0].states[0]: \"length\" must be above 0"},
        {"duplicate state", R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "states[1]: state \"A\" is declared twice"},
        {"unknown default state", R"({"layers": [{"name": "L", "defaultState": "Z", "states": [{"name": "A"}]}]})",
         "default state \"Z\""},
        {"unknown parameter type", R"({"parameters": [{"name": "p", "type": "Double"}], "layers": []})",
         "parameters[0]: unknown type \"Double\""},
        {"Int default not whole", R"({"parameters": [{"name": "p", "type": "Int", "default": 1.5}], "layers": []})",
         "parameters[0]: \"default\" of an Int"},
        {"duplicate parameter",
         R"({"parameters": [{"name": "p", "type": "Int"}, {"name": "p", "type": "Bool"}], "layers": []})",
         "parameters[1]: parameter \"p\" is declared twice"},
        {"unknown target state", withTransition(R"({"from": "A", "to": "Q", "exitTime": 1})"),
         "layers[0].transitions[0]: unknown state \"Q\""},
        {"unknown source state", withTransition(R"({"from": "Q", "to": "A", "exitTime": 1})"), "unknown state \"Q\""},
        {"unknown parameter",
         withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "x", "mode": "If"}]})"),
         "transitions[0].conditions[0]: unknown parameter \"x\""},
        {"If on an Int",
         withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "n", "mode": "If"}]})"),
         "mode If does not apply to Int parameter \"n\""},
        {"Greater on a trigger",
         withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "Greater"}]})"),
         "mode Greater does not apply to Trigger"},
        {"unknown mode",
         withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "n", "mode": "Above"}]})"),
         "unknown mode \"Above\""},
        {"neither conditions nor exit time", withTransition(R"({"from": "A", "to": "B"})"),
         "neither conditions nor an exit time"},
        {"threshold not a number",
         withTransition(
             R"({"from": "A", "to": "B", "conditions": [{"parameter": "n", "mode": "Less", "threshold": "2"}]})"),
         "\"threshold\" must be a number"},
        {"state named like any state", R"({"layers": [{"name": "L", "states": [{"name": "Any State"}]}]})",
         "reserved for any-state"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an earlier case's message from satisfying a later one.
        LogCapture log;
        EXPECT_EQ(AnimatorController::Parse("Broken", c.json), nullptr) << c.label;
        // The error has to carry the name passed to Parse, since the JSON itself holds no
        // controller name.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "AnimatorController 'Broken'")) << c.label;
        EXPECT_TRUE(log.Contains(c.expectedLog)) << c.label << ": expected a line with: " << c.expectedLog;
    }
}

} // namespace
} // namespace engine
