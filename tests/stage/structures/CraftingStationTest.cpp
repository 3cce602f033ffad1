/*
 * Checks how a crafting station sets up the machine models standing on its counter, and how a make
 * job drives its progress flag and animation. The first test builds a station from a hand-made
 * record for each direction and reads back the mirroring, the names and the employee's cell. The
 * second takes a station from the loaded stage and leads it through one job, from its creation to
 * the employee's exit.
 */
#include "stage/structures/CraftingStation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/map/LayoutFixture.h"
#include "stage/structures/StructureFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vector2Int;

using CraftingStationTest = stage_testing::StructureFixture;

// The cell is listed three times to get three model entries, which the fixed indexes below rely
// on. Index 0 is the counter and the other two are machines. The result is null if the created
// structure is not a crafting station, and the caller has to destroy it.
CraftingStation* Make(StageMap* map, Direction direction, Vector2Int cell) {
    EditorStructureData record =
        stage_testing::Record(80, ObjectType::CraftingStation, cell, "", {cell, cell, cell}, "", direction);
    record.modelDatas[0].path = "Sprites/Structure/Counter_Single";
    record.modelDatas[1].path = "Sprites/Structure/CraftingStation_coffee";
    record.modelDatas[2].path = "Sprites/Structure/CraftingStation_cake";
    return dynamic_cast<CraftingStation*>(StructureBase::Create(record, map->GetTransform()));
}

// Index 0 is left out of both rules: the counter is neither mirrored nor renamed, while the
// machines take their index as suffix, so models[2] becomes CraftingStation2.
TEST_F(CraftingStationTest, TheMachinesFaceTheStationsWayAndAreNamedForTheAnimation) {
    Enter();
    for (const Direction direction : {Direction::Left, Direction::Right, Direction::Front, Direction::Back}) {
        SCOPED_TRACE(engine::EnumToName(direction));
        CraftingStation* station = Make(Map(), direction, {5, 6});
        ASSERT_NE(station, nullptr);
        const std::vector<engine::SpriteRenderer*> models = station->ModelRenderers();
        ASSERT_EQ(models.size(), 3u);
        EXPECT_FALSE(models[0]->flipX) << "the counter under the station keeps its look";
        EXPECT_EQ(models[1]->flipX, direction == Direction::Left);
        EXPECT_EQ(models[2]->flipX, direction == Direction::Left);
        EXPECT_EQ(models[0]->GetGameObject()->Name(), "model");
        EXPECT_EQ(models[1]->GetGameObject()->Name(), "CraftingStation1");
        EXPECT_EQ(models[2]->GetGameObject()->Name(), "CraftingStation2");
        EXPECT_EQ(station->ModelDatas().size(), 3u) << "kept for the counter pieces";
        EXPECT_EQ(station->EnterCell(), Vector2Int(5, 6) + Utils::CoordinateUtil::ToVector(direction))
            << "the employee stands in front, the way it faces";
        // The next direction is built on the same cell, so the old station has to go first.
        engine::GameObject::DestroyImmediate(station->GetGameObject());
    }
}

TEST_F(CraftingStationTest, AMakeJobHoldsTheStationAndTheEmployeeWorksTheMachine) {
    // Saved before Enter, so that the stage is entered with the coffee level in place and the
    // station is available.
    SaveLevel("coffee", 1);
    Enter();
    CraftingStation* station = Station("coffee")->CraftingStationList().front();
    ASSERT_TRUE(station->IsAvailable());
    engine::Animator* animator = station->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    struct Phase {
        const char* what;
        void (CraftingStation::*call)();
        bool progress;
        bool work;
    };
    // The phases share one station and build on each other, so their order matters. Progress
    // starts with the job, before an employee is there, while work covers just the time between
    // entering and exiting.
    for (const Phase& step : {Phase{"a job is created", &CraftingStation::OnCreatedJob, true, false},
                              Phase{"the employee starts", &CraftingStation::OnEnterEmployee, true, true},
                              Phase{"and ends", &CraftingStation::OnExitEmployee, false, false}}) {
        SCOPED_TRACE(step.what);
        (station->*step.call)();
        EXPECT_EQ(station->IsProgress(), step.progress);
        EXPECT_EQ(animator->GetBool("isWork"), step.work);
        // The parameter changes at once, but the animator's state follows when a frame runs, so
        // the state is checked after this step.
        Step();
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("Work"), step.work);
    }
}

} // namespace
