/*
 * Checks which uniforms the player owns, which one each job wears, and what follows from them:
 * concept names, the summed price rate, progress events and change callbacks. Most tests write
 * stored lists or table rows first and then call Initialize, which turns the lists into pointers
 * to table rows. What they compare afterwards is the in-memory view, and where something was added
 * also the text written back. Defaults exist in memory only until a change stores them.
 */
#include "game/services/UniformService.h"

#include "engine/core/Log.h"
#include "foundation/data/UniformInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "game/services/InventoryFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Does not initialise the service in SetUp, so that each test can prepare the store or the table
// before the first load.
class UniformServiceTest : public testing_support::InventoryFixture {
protected:
    // Reads the keys through table rows, so a stored key without a row does not show up here even
    // while the store keeps it.
    static std::vector<std::string> OwnedKeys() {
        std::vector<std::string> keys;
        for (const UniformService::Row* row : UniformService::UniformList()) {
            keys.push_back(row->key);
        }
        return keys;
    }
    // Every job needs an entry, as at() throws for a missing one; Initialize fills in the default
    // where nothing usable is stored.
    static std::string Worn(JobType job) { return UniformService::UniformByType().at(job)->key; }
};

TEST_F(UniformServiceTest, AFreshInstallOwnsAndWearsTheDefaultAndStoresNothing) {
    UniformService::Initialize();
    EXPECT_EQ(UniformService::DefaultUniformKey(), "uniform_basic");
    EXPECT_EQ(OwnedKeys(), std::vector<std::string>{"uniform_basic"});
    for (const JobType job : {JobType::CashDesk, JobType::Serve, JobType::Make}) {
        EXPECT_EQ(Worn(job), "uniform_basic");
    }
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::Uniforms));
    EXPECT_FALSE(SaveManager::HasKey(Const::Save::EquippedUniforms));
}

TEST_F(UniformServiceTest, StoredListsAreReadAsTheyStand) {
    // A null equipped means that the worn list is not written at all, which is different from an
    // empty list.
    struct Case {
        const char* name;
        const char* uniforms;
        const char* equipped;
        std::vector<std::string> owned;
        std::vector<std::string> worn; // CashDesk, Serve, Make
    };
    // The worn list goes by position, and each place is resolved on its own. A short list leaves
    // the remaining jobs on the default, and the unknown key in the middle resets only Serve while
    // uniform_chef stays with Make. That last case also shows that a worn uniform need not be in
    // the owned list.
    const std::vector<Case> cases{
        {"an empty owned list stays empty",
         R"({"datas":[]})",
         nullptr,
         {},
         {"uniform_basic", "uniform_basic", "uniform_basic"}},
        {"a short worn list",
         R"({"datas":["uniform_chef"]})",
         R"({"datas":["uniform_chef"]})",
         {"uniform_chef"},
         {"uniform_chef", "uniform_basic", "uniform_basic"}},
        {"a worn uniform without a row",
         R"({"datas":["uniform_basic"]})",
         R"({"datas":["uniform_basic","uniform_gone","uniform_chef"]})",
         {"uniform_basic"},
         {"uniform_basic", "uniform_basic", "uniform_chef"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the lists of the previous case, since a case without a worn list depends on that
        // key being absent.
        SaveManager::DeleteAll();
        SaveManager::SetString(Const::Save::Uniforms, c.uniforms);
        if (c.equipped != nullptr) {
            SaveManager::SetString(Const::Save::EquippedUniforms, c.equipped);
        }
        UniformService::Initialize();
        EXPECT_EQ(OwnedKeys(), c.owned);
        EXPECT_EQ((std::vector<std::string>{Worn(JobType::CashDesk), Worn(JobType::Serve), Worn(JobType::Make)}),
                  c.worn);
    }
}

TEST_F(UniformServiceTest, AddRefusesWhatItCannotOwnAndKeepsStoredKeysWithoutRows) {
    SaveManager::SetString(Const::Save::Uniforms, R"({"datas":["uniform_basic","uniform_retired"]})");
    engine::LogCapture capture;
    UniformService::Initialize();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "'uniform_retired' is not in the uniform table"));

    EXPECT_TRUE(UniformService::Add("uniform_chef"));
    // Owned twice, its price bonus would count twice.
    EXPECT_FALSE(UniformService::Add("uniform_chef"));
    // Refused for another reason than the duplicate above: no table row has this key.
    EXPECT_FALSE(UniformService::Add("uniform_pirate"));
    EXPECT_EQ(OwnedKeys(), (std::vector<std::string>{"uniform_basic", "uniform_chef"}));
    // Keys without a row are written behind the owned ones, so uniform_chef lands before
    // uniform_retired although it was added later.
    EXPECT_EQ(SaveManager::GetString(Const::Save::Uniforms),
              R"({"datas":["uniform_basic","uniform_chef","uniform_retired"]})");
    EXPECT_EQ(SaveManager::GetString(Const::Save::EquippedUniforms),
              R"({"datas":["uniform_basic","uniform_basic","uniform_basic"]})");
}

// The uniform-count triggers of the tutorial and the offers hear of every new uniform and count the owned list.
TEST_F(UniformServiceTest, AddTellsTheProgressBusAndItCountsTheOwnedUniforms) {
    UniformService::Initialize();
    std::vector<float> heard;
    // Registered after Initialize, so what is heard comes from Add alone.
    Observer::AddListener(ObserveType::UniformCount, [&](float value) { heard.push_back(value); });
    EXPECT_TRUE(Observer::IsActive(ObserveType::UniformCount, {"1"}));
    EXPECT_FALSE(Observer::IsActive(ObserveType::UniformCount, {"2"}));

    ASSERT_TRUE(UniformService::Add("uniform_chef"));
    // The event carries 0 and not the new count, so a listener has to ask IsActive, which looks at
    // the owned list itself.
    EXPECT_EQ(heard, std::vector<float>{0.0f});
    EXPECT_TRUE(Observer::IsActive(ObserveType::UniformCount, {"2"}));
    EXPECT_FALSE(UniformService::Add("uniform_chef"));
    EXPECT_EQ(heard.size(), 1u) << "a refused uniform is no news";
}

TEST_F(UniformServiceTest, ConceptIsTheRowsConceptAndTheJobFallingBackToTheFirstRow) {
    // Taken straight from the table: concepts depend on the rows alone, so this test does not
    // initialise the service.
    const UniformService::Row* chef = Dataset::UniformInfoGameData::Get("uniform_chef");
    ASSERT_NE(chef, nullptr);
    EXPECT_EQ(UniformService::GetConcept(chef, JobType::Serve), "uniform_chef_Serve");
    EXPECT_EQ(UniformService::GetConcept(chef, JobType::CashDesk), "uniform_chef_CashDesk");
    EXPECT_EQ(UniformService::GetConcept(nullptr, JobType::Make), "uniform_basic_Make") << "no row: the first row's";
    // A row outside the table with an empty conceptName, to reach the fallback with a pointer that
    // is not null.
    Dataset::UniformInfoGameData blank;
    blank.key = "uniform_blank";
    EXPECT_EQ(UniformService::GetConcept(&blank, JobType::Serve), "uniform_basic_Serve")
        << "no concept: the first row's";
    // Loading an empty list replaces the rows, so the fallback has no first row left to take.
    Dataset::UniformInfoGameData::LoadData(std::vector<Dataset::UniformInfoGameData>{});
    EXPECT_EQ(UniformService::GetConcept(nullptr, JobType::Serve), "") << "no rows at all";
}

// Every owned uniform raises prices by its rate, worn or not; the stat formulas read the sum.
TEST_F(UniformServiceTest, TheTotalIncreaseRateSumsTheOwnedUniforms) {
    std::vector<Dataset::UniformInfoGameData> rows(3);
    const char* keys[] = {"uniform_basic", "uniform_chef", "uniform_star"};
    const float rates[] = {0.05f, 0.1f, 0.25f};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].key = keys[i];
        rows[i].conceptName = keys[i];
        rows[i].increasePriceRate = rates[i];
    }
    // Must come before Initialize, so that the owned default is the row with rate 0.05 and not the
    // fixture's.
    Dataset::UniformInfoGameData::LoadData(rows);
    UniformService::Initialize();
    EXPECT_FLOAT_EQ(UniformService::GetTotalIncreaseRate(), 0.05f) << "the default uniform is owned";
    ASSERT_TRUE(UniformService::Add("uniform_star"));
    // 0.05 + 0.25 = 0.3; with the 0.1 of uniform_chef counted it would be 0.4.
    EXPECT_FLOAT_EQ(UniformService::GetTotalIncreaseRate(), 0.3f) << "uniform_chef is not owned";
    EXPECT_FALSE(UniformService::Add("uniform_star"));
    EXPECT_FLOAT_EQ(UniformService::GetTotalIncreaseRate(), 0.3f) << "owning one twice would count it twice";

    // A stored empty list is not the same as an absent key: without the key the default would be
    // owned and the rate would be 0.05 again.
    SaveManager::SetArray(Const::Save::Uniforms, std::vector<std::string>{});
    UniformService::Initialize();
    EXPECT_FLOAT_EQ(UniformService::GetTotalIncreaseRate(), 0.0f) << "an empty stored collection owns nothing";
}

} // namespace

namespace {

// The renderers of one stage listen per job; a listener left from the previous stage would re-dress a character
// that no longer exists.
TEST_F(UniformServiceTest, ChangeCallbacksArePerJobAndEmptiedAtEachReset) {
    UniformService::Initialize();
    int calls = 0;
    for (const JobType job : {JobType::CashDesk, JobType::Serve}) {
        UniformService::OnChangedUniformByType(job).Add([&calls] { ++calls; });
    }
    // Both listeners raise the same counter, so a call that reached CashDesk as well would give 2.
    UniformService::OnChangedUniformByType(JobType::Serve).Invoke();
    EXPECT_EQ(calls, 1) << "only the Serve listener";
    EXPECT_EQ(UniformService::OnChangedUniformByType(JobType::Make).Count(), 0u);
    UniformService::ResetChangedActions();
    for (const JobType job : {JobType::CashDesk, JobType::Serve, JobType::Make}) {
        EXPECT_TRUE(UniformService::OnChangedUniformByType(job).Empty());
    }
    // Added to Make, which had no listener until now, so that the next check cannot pass on what
    // the reset above emptied.
    UniformService::OnChangedUniformByType(JobType::Make).Add([&calls] { ++calls; });
    UniformService::Initialize();
    EXPECT_TRUE(UniformService::OnChangedUniformByType(JobType::Make).Empty()) << "Initialize empties them too";
}

} // namespace
