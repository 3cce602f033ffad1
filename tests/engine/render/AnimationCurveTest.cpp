/*
 * These tests check animation curves as plain values, without an engine: evaluation by cubic
 * Hermite segments between keys, insertion of keys, and conversion to and from JSON. A key lists
 * time, value, in tangent and out tangent, and the curve keeps its keys sorted by time.
 */
#include "engine/render/AnimationCurve.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

// Used as an out tangent, which turns a segment into a step.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct EvaluateCase {
    std::string label;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurveTest, EvaluatesAtBetweenAndOutsideKeys) {
    const AnimationCurve bump({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 0, 0, 0}});
    const AnimationCurve tangents({{0, 0, 0, 1}, {1, 1, -1, 0}});
    // With flat tangents a segment follows 3t² - 2t³, so ease in-out at t = 0.25 gives 0.1875 -
    // 0.03125 = 0.15625. Outside its keys a curve holds the nearest end value, and an empty curve
    // reads 0.
    const std::vector<EvaluateCase> cases = {
        {"empty curve", AnimationCurve{}, 0.5f, 0},
        {"single key, any time", AnimationCurve({{2, 7, 0, 0}}), -3, 7},
        {"on the first key", bump, 0, 0},
        {"on a middle key", bump, 1, 10},
        {"on the last key", bump, 3, 0},
        {"before the first key clamps", bump, -5, 0},
        {"after the last key clamps", bump, 9, 0},
        {"middle of a flat-tangent segment", bump, 2, 5},
        {"linear stays on its line", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"linear, descending", AnimationCurve::Linear(1, 10, 3, 0), 2.5f, 2.5f},
        {"ease in-out is slow at the start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in-out over a shifted range", AnimationCurve::EaseInOut(2, 10, 4, 20), 3, 15},
        {"constant", AnimationCurve::Constant(0, 1, 3), 0.4f, 3},
        // h10 and h11 terms: 0.125 * 1 + 0.5 * 1 + (-0.125) * (-1)
        {"tangents shape the segment", tangents, 0.5f, 0.75f},
        {"an infinite out tangent steps", AnimationCurve({{0, 1, 0, kInf}, {1, 5, 0, 0}}), 0.99f, 1},
        {"keys given out of order are sorted", AnimationCurve({{1, 10, 0, 0}, {0, 0, 0, 0}}), 0.5f, 5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.label;
    }
}

// AddKey returns the index where the key landed: time 0 goes in front of time 2, and time 1
// between them.
TEST(AnimationCurveTest, AddKeyKeepsOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(2, 20), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    // The same time again overwrites the value and reuses index 1, so the length stays 3.
    EXPECT_EQ(curve.AddKey(1, 12), 1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.keys[0].time, 0);
    EXPECT_EQ(curve.keys[1].value, 12);
    EXPECT_EQ(curve.keys[2].time, 2);
}

TEST(AnimationCurveTest, JsonRoundTripAndBadInput) {
    const AnimationCurve original({{0, 1, 0, 2}, {1.5f, 3, 2, 0}});
    nlohmann::json written = original;
    EXPECT_EQ(written.get<AnimationCurve>(), original);
    EXPECT_EQ(nlohmann::json::parse(R"([{"time": 0, "value": 4}])").get<AnimationCurve>(),
              AnimationCurve({{0, 4, 0, 0}}))
        << "a bare list of keys, tangents defaulting to 0";

    // All three are valid JSON of the wrong shape. In the last, one bad key discards the whole
    // curve, including the good key before it.
    for (const char* bad : {R"("curve")", R"({"keys": 3})", R"({"keys": [{"time": 0}, {"time": "x"}]})"}) {
        // A fresh capture per input, so each must cause exactly one warning of its own.
        LogCapture log;
        EXPECT_EQ(nlohmann::json::parse(bad).get<AnimationCurve>(), AnimationCurve{}) << bad;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << bad;
    }
}

} // namespace
} // namespace engine
