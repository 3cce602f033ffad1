/*
 * Checks how an employee is drawn on a running stage: which sprite key and renderer class it gets,
 * and where its carried product icon sits. Both tests place employees through the fixture's
 * EnterWith, step one frame, then look them up by key. The first compares a table of placements
 * with the resulting look; the second gives a server a product and a serve job, then turns it
 * through the four facings.
 */
#include "stage/characters/EmployeeBase.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/characters/MainCharacterRenderer.h"
#include "stage/characters/ProfessionalEmployeeRenderer.h"
#include "stage/characters/StageCharacterFixture.h"
#include "stage/jobs/ServeProductJob.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using stage_testing::PlacedEmployee;

class EmployeeBaseTest : public stage_testing::StageCharacterFixture {};

// One placement with the look it must produce; renderer holds a label returned by RendererKind,
// not a class name.
struct LookCase {
    PlacedEmployee placed;
    std::string nameKey;
    std::string renderer;
};

// The casts run in order and the first match wins, so a renderer class derived from another one
// tested here must come before it.
std::string RendererKind(const CharacterRenderer* renderer) {
    if (dynamic_cast<const MainCharacterRenderer*>(renderer) != nullptr) {
        return "main";
    }
    if (dynamic_cast<const ProfessionalEmployeeRenderer*>(renderer) != nullptr) {
        return "uniform";
    }
    if (dynamic_cast<const EquippedCharacterRenderer*>(renderer) != nullptr) {
        return "common";
    }
    return renderer != nullptr ? "plain" : "none";
}

// The name keys come from the shipped constants: MAIN 1, ALL 2, NONE 3, CASHDESK 4, SERVE 5, MAKE 6.
TEST_F(EmployeeBaseTest, AnEmployeeLooksAsItsKeyAndJobsSay) {
    // With the jobs left empty, the employee key decides between 001 and 003. A single job gives
    // its own key, while two jobs fall back to 002 but still wear the uniform.
    const std::vector<LookCase> cases{
        {{"employee_main", "", {0, 4}}, "001", "main"},
        {{"employee_any", "", {1, 4}}, "003", "common"},
        {{"employee_cashier", "CashDesk", {3, 4}}, "004", "uniform"},
        {{"employee_server", "Serve", {5, 4}}, "005", "uniform"},
        {{"employee_maker", "Make", {6, 4}}, "006", "uniform"},
        {{"employee_both", "CashDesk, Serve", {7, 4}}, "002", "uniform"},
    };
    // All six stand on the same stage, so each needs its own key and cell.
    std::vector<PlacedEmployee> placements;
    for (const LookCase& c : cases) {
        placements.push_back(c.placed);
    }
    EnterWith(placements);
    Step();
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.placed.key);
        const EmployeeBase* employee = Employee(c.placed.key);
        ASSERT_NE(employee, nullptr);
        EXPECT_EQ(employee->GetSpriteNameKey(), c.nameKey);
        EXPECT_EQ(RendererKind(employee->GetCharacterRenderer()), c.renderer);
        EXPECT_EQ(employee->GetDirection(), Direction::Front);
        // Holds only while the employee is still on the cell it was placed on.
        EXPECT_EQ(employee->SortingOrder(), Utils::CoordinateUtil::GetOrder(c.placed.cell));
    }
}

// The carried product is hidden behind a back view and drawn in front of any other, at the facing's anchor.
TEST_F(EmployeeBaseTest, TheProductIconSortsBehindABackViewAndSitsAtTheFacingsAnchor) {
    EnterWith({{"employee_server", "Serve", {5, 4}}});
    Step();
    EmployeeBase* server = Employee("employee_server");
    stage_testing::TestCustomer* customer = AddCustomer({0, 4});
    customer->SetOrder({0, 4}, "coffee", 1);
    server->ReceiveProduct(ProductState("coffee", 20));
    server->TryAcceptJob(std::make_shared<ServeProductJob>("coffee", customer));
    engine::SpriteRenderer* icon = server->ProductIconRenderer();
    ASSERT_NE(icon, nullptr);
    engine::Transform* anchors = server->GetTransform()->Find("IconPositions");
    ASSERT_NE(anchors, nullptr);
    for (const Direction facing : {Direction::Left, Direction::Right, Direction::Front, Direction::Back}) {
        SCOPED_TRACE(engine::EnumToName(facing));
        // No frame is stepped after the turn, so the icon must already have followed when it is
        // read below.
        server->SetDirection(facing);
        const int order = server->SortingOrder();
        // With a body order of 40, the icon is at 39 for Back and at 41 for the other facings.
        EXPECT_EQ(icon->sortingOrder, facing == Direction::Back ? order - 1 : order + 1);
        // The Direction value is the child index, so the children of IconPositions must keep the
        // enum's order.
        const engine::Vector3 anchor = anchors->GetChild(static_cast<int>(facing))->Position();
        EXPECT_LE(engine::Vector3::Distance(icon->GetTransform()->Position(), anchor), 1e-5f);
    }
}

} // namespace
