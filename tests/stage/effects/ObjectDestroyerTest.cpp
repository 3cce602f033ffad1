#include "stage/effects/ObjectDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

struct DelayCase {
    const char* what;
    bool set; // false: the default delay
    float delay;
    double alive; // seconds it must still be there; negative: none
    double gone;  // seconds by which it is gone
};

class ObjectDestroyerTest : public testing_support::GameFixture, public testing::WithParamInterface<DelayCase> {};

// Too early and a sparkle is cut off; never, and every burst leaves one behind.
TEST_P(ObjectDestroyerTest, RemovesItsObjectAfterTheDelay) {
    const DelayCase& c = GetParam();
    engine::GameObject* object = engine::GameObject::Create("Sparkle");
    auto* destroyer = object->AddComponent<ObjectDestroy::ObjectDestroyer>();
    if (c.set) {
        destroyer->destroyDelay = c.delay;
    }
    const engine::Ref<engine::GameObject> watched(object);
    if (c.alive > 0) {
        StepSeconds(c.alive);
        EXPECT_NE(watched.Get(), nullptr);
    }
    StepSeconds(c.gone - (c.alive > 0 ? c.alive : 0));
    EXPECT_EQ(watched.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, ObjectDestroyerTest,
    testing::Values(DelayCase{"ThreeSecondsByDefault", false, 0, 2.95, 3.05},
                    DelayCase{"HalfASecond", true, 0.5f, 0.45, 0.55}, DelayCase{"Zero", true, 0, -1, 2.0 / 60},
                    DelayCase{"Negative", true, -1, -1, 2.0 / 60},
                    DelayCase{"NotANumber", true, std::numeric_limits<float>::quiet_NaN(), -1, 2.0 / 60}),
    [](const testing::TestParamInfo<DelayCase>& param) { return std::string(param.param.what); });

} // namespace
