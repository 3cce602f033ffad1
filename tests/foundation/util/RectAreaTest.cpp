/*
 * Checks RectArea, a component that spans a rectangle around its object's position and clamps a
 * view's centre so the whole view stays inside. SetUp places one at (10, 20) with width 3 and
 * height 5, and the expected numbers follow from that.
 */
#include "foundation/util/RectArea.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/FoundationComponents.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Utils {
namespace {

using engine::Vector3;

class RectAreaTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject* object = engine::GameObject::Create("CameraArea");
        object->GetTransform()->SetPosition({10, 20, 0});
        area = object->AddComponent<RectArea>();
        area->SetWidth(3);
        area->SetHeight(5);
    }
    RectArea* area = nullptr;
};

TEST_F(RectAreaTest, TheFieldsAreHalfExtentsAroundTheObject) {
    EXPECT_EQ(area->Center(), Vector3(10, 20, 0));
    EXPECT_EQ(area->MinX(), 7);
    EXPECT_EQ(area->MaxX(), 13);
    EXPECT_EQ(area->MinY(), 15);
    EXPECT_EQ(area->MaxY(), 25);
}

TEST_F(RectAreaTest, ClampPositionKeepsTheViewInside) {
    struct Case {
        Vector3 target;
        Vector3 clamped;
    };
    // The view's half size of 1 by 2 shrinks the area's range: x may run from 7 + 1 = 8 to 13 - 1
    // = 12, y from 15 + 2 = 17 to 25 - 2 = 23.
    const std::vector<Case> cases{
        {{10, 20, -10}, {10, 20, -10}}, // inside: unchanged, z kept
        {{0, 20, -10}, {8, 20, -10}},   // half a view of 1 from the left side
        {{30, 100, 0}, {12, 23, 0}},
        {{10, -5, 3}, {10, 17, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(area->ClampPosition(c.target, 1, 2), c.clamped) << c.target.x << "," << c.target.y;
    }
}

TEST_F(RectAreaTest, TemplatesCanPlaceIt) {
    // Registration has to come first, because the lookup goes by the type's name.
    RegisterFoundationComponents();
    const engine::ComponentType* type = engine::ComponentRegistry::Find("RectArea");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("width"), nullptr);
    EXPECT_NE(type->FindField("height"), nullptr);
}

} // namespace
} // namespace Utils
