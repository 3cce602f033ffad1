#include "stage/jobs/JobController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/services/UniformService.h"
#include "stage/InGameManager.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/characters/ProfessionalEmployeeRenderer.h"
#include "stage/characters/StageCharacterFixture.h"
#include "stage/jobs/MakeProductJob.h"
#include "stage/jobs/ReceiveOrderJob.h"
#include "stage/jobs/ServeProductJob.h"
#include "stage/jobs/ServeProductTableJob.h"
#include "stage/map/JobType.h"
#include "stage/map/LayoutFixture.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using stage_testing::PlacedEmployee;
using stage_testing::TestCustomer;

// Where a cashier takes the order of the desk's queue head, and a cell a server walks to.
constexpr engine::Vector2Int kDeskOrderCell{1, 3};
constexpr engine::Vector2Int kTableSpot{4, 4};

class JobControllerTest : public stage_testing::StageCharacterFixture {
protected:
    TestCustomer* Customer(engine::Vector2Int orderCell, const std::string& key = "coffee", int amount = 1) {
        TestCustomer* customer = AddCustomer(orderCell);
        customer->SetOrder(orderCell, key, amount);
        return customer;
    }
    std::shared_ptr<JobState> OrderJob() { return std::make_shared<ReceiveOrderJob>(Customer(kDeskOrderCell)); }
    std::shared_ptr<JobState> ServeJob() { return std::make_shared<ServeProductJob>("coffee", Customer(kTableSpot)); }
    std::shared_ptr<JobState> MakeJob() {
        UpgradeStation* station = Map().GetUpgradeStation("coffee");
        EXPECT_NE(station, nullptr);
        EXPECT_FALSE(station->CraftingStationList().empty());
        return std::make_shared<MakeProductJob>(station, station->CraftingStationList().front(), Customer(kTableSpot));
    }
    CraftingStation* CoffeeCrafting() const {
        UpgradeStation* station = Map().GetUpgradeStation("coffee");
        return station != nullptr && !station->CraftingStationList().empty() ? station->CraftingStationList().front()
                                                                             : nullptr;
    }
};

// A generalist answering the first, typed call would take the cashier's order from under it, and the cashier
// would stand idle while the generalist leaves the kitchen.
TEST_F(JobControllerTest, TheCashierIsAskedBeforeTheGeneralistAndTakesTheOrder) {
    EnterWith({{"employee_any", "", {1, 4}}, {"employee_cashier", "CashDesk", {0, 4}}});
    Step();
    EmployeeBase* cashier = Employee("employee_cashier");
    EmployeeBase* generalist = Employee("employee_any");
    const std::shared_ptr<JobState> order = OrderJob();
    Jobs().AddJob(order);
    EXPECT_EQ(cashier->GetJobShared(), order);
    EXPECT_FALSE(generalist->HasJob());
    EXPECT_EQ(order->Employee(), cashier);
    EXPECT_FALSE(Jobs().HasJob());

    const std::shared_ptr<JobState> second = OrderJob();
    Jobs().AddJob(second);
    EXPECT_EQ(generalist->GetJobShared(), second) << "with the cashier busy, the generalist takes the next one";
}

struct HandOutCase {
    std::string name;
    JobType target;
    // Indices into the open list [order, make, serve] in the order Get hands them out.
    std::vector<size_t> handedOut;
};

TEST_F(JobControllerTest, GetHandsOutOnlyJobsWhoseEveryFlagTheEmployeeHas) {
    EnterWith({});
    const std::vector<HandOutCase> cases{
        {"Serve only", JobType::Serve, {2}},   {"CashDesk only", JobType::CashDesk, {0}},
        {"Make only", JobType::Make, {1}},     {"CashDesk and Serve", JobType::CashDesk | JobType::Serve, {0, 2}},
        {"any job", JobType::None, {0, 1, 2}},
    };
    for (const HandOutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Jobs().Init();
        const std::vector<std::shared_ptr<JobState>> jobs{OrderJob(), MakeJob(), ServeJob()};
        for (const std::shared_ptr<JobState>& job : jobs) {
            Jobs().AddJob(job);
        }
        for (const size_t index : c.handedOut) {
            EXPECT_EQ(Jobs().Get(c.target, {0, 4}), jobs[index]);
        }
        EXPECT_EQ(Jobs().Get(c.target, {0, 4}), nullptr);
        EXPECT_EQ(Jobs().AvailableJobList().size(), jobs.size() - c.handedOut.size());
    }
}

TEST_F(JobControllerTest, AServeOnlyEmployeeIsToldOfEveryJobButTakesOnlyServing) {
    EnterWith({{"employee_server", "Serve", {5, 4}}});
    Step();
    EmployeeBase* server = Employee("employee_server");
    Jobs().AddJob(OrderJob());
    Jobs().AddJob(MakeJob());
    EXPECT_FALSE(server->HasJob());
    EXPECT_EQ(Jobs().AvailableJobList().size(), 2u);
    const std::shared_ptr<JobState> serve = ServeJob();
    Jobs().AddJob(serve);
    EXPECT_EQ(server->GetJobShared(), serve);
    EXPECT_EQ(Jobs().AvailableJobList().size(), 2u);
}

TEST_F(JobControllerTest, AJobNoPathReachesFromTheEmployeeStaysForOthers) {
    EnterWith({});
    const std::shared_ptr<JobState> serve = ServeJob();
    Jobs().AddJob(serve);
    EXPECT_EQ(Jobs().Get(JobType::None, {20, 20}), nullptr) << "no path from off the floor";
    EXPECT_EQ(Jobs().AvailableJobList().size(), 1u);
    EXPECT_EQ(Jobs().Get(JobType::Serve, {0, 4}), serve);
}

// Getters wait in arrival order and are retried from the newest: when the station frees, the customer who ordered
// last is served first, as the game always has.
TEST_F(JobControllerTest, WaitingMakeJobsAreRetriedNewestFirstOneFreeStationAtATime) {
    EnterWith({});
    CraftingStation* crafting = CoffeeCrafting();
    ASSERT_NE(crafting, nullptr);
    ASSERT_TRUE(crafting->IsAvailable());
    crafting->OnCreatedJob();
    const std::vector<TestCustomer*> customers{Customer(kTableSpot), Customer({5, 4}), Customer({6, 4})};
    for (TestCustomer* customer : customers) {
        Jobs().AddMakeProductJob("coffee", customer);
    }
    EXPECT_EQ(Jobs().WaitingAddJobCount(), 3u);
    Jobs().Update();
    EXPECT_FALSE(Jobs().HasJob()) << "the station is busy";

    for (const size_t expected : {2u, 1u, 0u}) {
        SCOPED_TRACE(expected);
        crafting->OnExitEmployee();
        Jobs().Update();
        ASSERT_EQ(Jobs().AvailableJobList().size(), 1u) << "one free station makes one job";
        EXPECT_EQ(Jobs().AvailableJobList().front()->OrderedCustomer(), customers[expected]);
        EXPECT_TRUE(crafting->IsProgress());
        EXPECT_EQ(Jobs().WaitingAddJobCount(), expected);
        Jobs().Get(JobType::None, {0, 4});
    }
}

// With no make time the job completes where the walk ends: its end step must run too, or the crafting station
// stays held and no other make job of that product is ever created.
TEST_F(JobControllerTest, AMakeJobOfNoMakeTimeCompletesOnArrivalAndFreesTheStation) {
    EnterWith({{"employee_maker", "Make", {0, 4}}, {"employee_any", "", {6, 4}}}, {CoffeeMakeTime(0)});
    Step();
    EmployeeBase* maker = Employee("employee_maker");
    CraftingStation* crafting = CoffeeCrafting();
    ASSERT_NE(crafting, nullptr);
    TestCustomer* customer = Customer(kTableSpot, "coffee", 1);
    const double coins = InGameManager::Instance()->CoinAmount();

    Jobs().AddMakeProductJob("coffee", customer);
    ASSERT_NE(dynamic_cast<MakeProductJob*>(maker->GetJobState()), nullptr);
    EXPECT_EQ(maker->GetJobState()->RequireTime(), 0);
    EXPECT_TRUE(crafting->IsProgress());
    ASSERT_TRUE(StepUntil([&] { return dynamic_cast<MakeProductJob*>(maker->GetJobState()) == nullptr; }));
    EXPECT_EQ(maker->Cell(), crafting->EnterCell());
    EXPECT_FALSE(crafting->IsProgress()) << "the station is free for the next make job";

    // The unit goes by the product table to the customer, who pays its price.
    ASSERT_TRUE(StepUntil([&] { return customer->OrderDataByKey().empty(); }, 1200));
    EXPECT_GT(InGameManager::Instance()->CoinAmount(), coins);
    EXPECT_FALSE(customer->IsWaitingEmployee());
    ASSERT_TRUE(StepUntil([&] { return maker->Cell() == maker->SpawnCell() && !maker->HasPath(); }));
    EXPECT_EQ(maker->GetDirection(), Direction::Front) << "home again, facing the player";
}

// A make job with a make time is worked at the station by the employee's tree: it starts (the machine works and
// the employee plays its work), progresses by the frame time and, once the time is reached, ends and completes.
TEST_F(JobControllerTest, ATimedMakeJobIsWorkedAtTheStationForItsMakeTime) {
    EnterWith({{"employee_maker", "Make", {1, 4}}}, {CoffeeMakeTime(0.5f)});
    Step();
    EmployeeBase* maker = Employee("employee_maker");
    CraftingStation* crafting = CoffeeCrafting();
    ASSERT_NE(crafting, nullptr);
    ASSERT_EQ(maker->Cell(), crafting->EnterCell()) << "the maker stands at the station already";
    engine::Animator* machine = crafting->GetGameObject()->GetComponentInChildren<engine::Animator>(true);
    ASSERT_NE(machine, nullptr);

    Jobs().AddMakeProductJob("coffee", Customer(kTableSpot));
    const std::shared_ptr<JobState> make = maker->GetJobShared();
    ASSERT_NE(dynamic_cast<MakeProductJob*>(make.get()), nullptr);
    EXPECT_FLOAT_EQ(make->RequireTime(), 0.5f);
    EXPECT_FALSE(maker->HasPath()) << "no walk on its own cell";
    Step();
    EXPECT_GT(maker->ProgressTime(), 0) << "work starts at the next evaluation";
    EXPECT_TRUE(machine->GetBool("isWork"));
    EXPECT_TRUE(maker->GetAnimator()->GetBool("isWork"));
    EXPECT_EQ(maker->GetJobShared(), make);

    ASSERT_TRUE(StepUntil([&] { return maker->GetJobShared() != make; }, 120));
    EXPECT_FALSE(crafting->IsProgress());
    EXPECT_FALSE(machine->GetBool("isWork"));
    EXPECT_FALSE(maker->GetAnimator()->GetBool("isWork"));
    EXPECT_EQ(maker->ProgressTime(), 0);
    ASSERT_TRUE(maker->GetProductState().has_value()) << "it carries the made coffee on";
    EXPECT_EQ(maker->GetProductState()->Key, "coffee");
}

// On a self-pickup stage the products most wanted by the waiting customers come first; jobs without a product
// count nothing and keep their place among equals.
TEST_F(JobControllerTest, WaitingOrdersPutTheMostWantedProductsFirst) {
    EnterWith({});
    TestCustomer* first = Customer({5, 4}, "coffee", 1);
    TestCustomer* second = Customer({6, 4}, "croissant", 3);
    TestCustomer* blank = Customer({6, 4}, " ", 9);
    const std::vector<CustomerBase*> waiting{first, second, blank};
    Jobs().SetWaitingOrders(waiting);
    EXPECT_EQ(Jobs().WaitingOrders(), (std::map<std::string, int>{{"coffee", 1}, {"croissant", 3}}));

    const std::shared_ptr<JobState> order = OrderJob();
    const std::shared_ptr<JobState> coffee = std::make_shared<ServeProductJob>("coffee", first);
    const std::shared_ptr<JobState> croissant = std::make_shared<ServeProductJob>("croissant", second);
    const std::shared_ptr<JobState> order2 = OrderJob();
    for (const auto& job : {order, coffee, croissant, order2}) {
        Jobs().AddJob(job);
    }
    for (const auto& expected : {croissant, coffee, order, order2}) {
        EXPECT_EQ(Jobs().Get(JobType::None, {0, 4}), expected);
    }
}

// A made unit is stocked on the least-filled table the employee can reach; a map without tables serves it
// straight to the customer.
TEST_F(JobControllerTest, AMadeUnitGoesToTheLeastFilledProductTable) {
    EnterWith({{"employee_maker", "Make", {1, 4}}}, {}, [](StageMapData& data) {
        data.structureDatas.push_back(stage_testing::Record(30, ObjectType::ProductTable, {0, 2}, "", {{0, 2}}));
        data.structureDatas.push_back(stage_testing::Record(31, ObjectType::ProductTableEnter, {0, 3}, "30"));
        data.structureDatas.push_back(stage_testing::Record(32, ObjectType::ProductTableExit, {0, 1}, "30"));
    });
    Step();
    EmployeeBase* maker = Employee("employee_maker");
    const std::vector<ProductTable*> tables = Map().ProductTables();
    ASSERT_EQ(tables.size(), 2u);
    const std::shared_ptr<JobState> job = MakeJob();
    for (const size_t full : {0u, 1u}) {
        SCOPED_TRACE(full);
        ProductTable* stocked = tables[full];
        ProductTable* empty = tables[1 - full];
        while (stocked->TotalAmount() < 2) {
            stocked->AddProduct(ProductState("coffee", 20));
        }
        while (empty->TotalAmount() > 0) {
            empty->GetProduct("coffee");
        }
        const std::shared_ptr<JobState> linked = job->GetLinkedJob(maker);
        const auto* stocking = dynamic_cast<ServeProductTableJob*>(linked.get());
        ASSERT_NE(stocking, nullptr);
        EXPECT_EQ(stocking->GetProductTable(), empty);
        EXPECT_TRUE(stocking->ShouldMakeReceiveJob());
        EXPECT_EQ(stocking->Cell(), empty->ServeCell());
        EXPECT_EQ(empty->TotalAmount(), 1) << "the unit on its way counts";
    }
}

struct IconCase {
    std::string name;
    engine::Vector2Int orderCell;
    bool holdsServe;
    bool iconShown;
};

// A serve job finished on the spot leaves the employee empty-handed: showing its icon afterwards would have the
// employee carry a product it has already handed over.
TEST_F(JobControllerTest, TheProductIconShowsTheJobHeldAfterACompletionOnTheSpot) {
    EnterWith({{"employee_server", "Serve", {5, 4}}});
    Step();
    EmployeeBase* server = Employee("employee_server");
    const std::vector<IconCase> cases{
        {"served where it stands", {5, 4}, false, false},
        {"served elsewhere", kTableSpot, true, true},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.name);
        server->ReceiveProduct(ProductState("coffee", 20));
        TestCustomer* customer = Customer(c.orderCell);
        server->TryAcceptJob(std::make_shared<ServeProductJob>("coffee", customer));
        EXPECT_EQ(server->HasJob(), c.holdsServe);
        ASSERT_NE(server->ProductIconRenderer(), nullptr);
        EXPECT_EQ(server->ProductIconRenderer()->GetGameObject()->ActiveSelf(), c.iconShown);
        EXPECT_EQ(customer->OrderDataByKey().empty(), !c.holdsServe);
        if (c.iconShown) {
            ASSERT_NE(server->ProductIconRenderer()->sprite, nullptr);
            EXPECT_EQ(server->ProductIconRenderer()->sprite->name, "coffee");
        }
    }
}

// An employee unlocked by a stage upgrade is shown and takes work in the same call, before its first frame has
// built its renderer: turning it then must wait for that frame instead of reaching for the renderer.
TEST_F(JobControllerTest, AnEmployeeUnlockedBeforeItsFirstFrameTakesWorkAndTurnsSafely) {
    EnterWith({{"employee_01", "", {5, 4}}});
    Step();
    EmployeeBase* employee = Employee("employee_01");
    ASSERT_FALSE(employee->IsAvailable()) << "named by an AddNewEmployee upgrade row";
    ASSERT_EQ(employee->GetCharacterRenderer(), nullptr);
    employee->SetDirection(Direction::Left);
    employee->ReceiveProduct(ProductState("coffee", 20));
    TestCustomer* customer = Customer({5, 4});
    Jobs().AddJob(std::make_shared<ServeProductJob>("coffee", customer));
    EXPECT_EQ(Jobs().AvailableJobList().size(), 1u) << "a locked employee is not told of jobs";

    employee->UnlockImmediate();
    EXPECT_TRUE(employee->IsAvailable());
    EXPECT_TRUE(customer->OrderDataByKey().empty()) << "served on the spot";
    EXPECT_EQ(employee->GetDirection(), Direction::Front) << "done and home: it faces the player";
    EXPECT_EQ(employee->GetCharacterRenderer(), nullptr);

    Step();
    ASSERT_NE(employee->GetCharacterRenderer(), nullptr);
    EXPECT_EQ(employee->GetCharacterRenderer()->CurDirection(), Direction::Front);
    const std::shared_ptr<JobState> next = ServeJob();
    Jobs().AddJob(next);
    EXPECT_EQ(employee->GetJobShared(), next) << "started, it listens for jobs";
}

TEST_F(JobControllerTest, ABoughtEmployeeComesToWorkWhenItsUnlockBoxOpens) {
    EnterWith({{"employee_01", "", {5, 4}}});
    Step();
    EmployeeBase* employee = Employee("employee_01");
    ASSERT_FALSE(employee->IsAvailable());
    const std::shared_ptr<JobState> serve = ServeJob();
    Jobs().AddJob(serve);

    employee->Unlock();
    UnlockBox* box = engine::SceneManager::FindObjectOfType<UnlockBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPoolType(), PoolType::UnlockBoxEmployee);
    EXPECT_EQ(box->GetTransform()->Position(), employee->GetTransform()->Position());
    EXPECT_FALSE(employee->IsAvailable()) << "hidden until the box is opened";
    EXPECT_FALSE(serve->IsAccepted());

    box->OnTouch();
    EXPECT_TRUE(employee->IsAvailable());
    EXPECT_EQ(employee->GetJobShared(), serve);
}

// "CashDesk, Serve" is no uniform's job and no stat's key: looked up as one name it would find nothing, and the
// employee would wear nothing and never re-dress.
TEST_F(JobControllerTest, AnEmployeeOfTwoJobsTakesBothDressesAsTheFirstAndListensToEach) {
    // The shipped table has no uniforms yet; one row dresses every job.
    EnterWith(
        {{"employee_both", "CashDesk, Serve", {5, 4}}},
        {{"Tables/json/uniformInfo.json",
          R"([{"key": "uniform_chef", "nameKey": "Uniform_chef_Name", "concept": "chef", "acquireType": "None"}])"}});
    Step();
    EmployeeBase* both = Employee("employee_both");
    EXPECT_EQ(both->ProfessionalJobType(), JobType::CashDesk | JobType::Serve);
    EXPECT_EQ(both->GetSpriteNameKey(), "002") << "EMPLOYEE_CHARACTER_NUMBER_ALL";
    auto* renderer = dynamic_cast<ProfessionalEmployeeRenderer*>(both->GetCharacterRenderer());
    ASSERT_NE(renderer, nullptr);
    const std::string cashDeskConcept =
        UniformService::GetConcept(UniformService::UniformByType().at(JobType::CashDesk), JobType::CashDesk);
    EXPECT_EQ(cashDeskConcept, "chef_CashDesk");
    const auto* head = renderer->GetEquipmentRenderData(CharacterRenderer::RenderPart::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Concept, cashDeskConcept);
    EXPECT_EQ(UniformService::OnChangedUniformByType(JobType::CashDesk).Count(), 1u);
    EXPECT_EQ(UniformService::OnChangedUniformByType(JobType::Serve).Count(), 1u);
    EXPECT_EQ(UniformService::OnChangedUniformByType(JobType::Make).Count(), 0u);

    Jobs().AddJob(MakeJob());
    EXPECT_FALSE(both->HasJob());
    const std::shared_ptr<JobState> order = OrderJob();
    Jobs().AddJob(order);
    EXPECT_EQ(both->GetJobShared(), order);
}

} // namespace
