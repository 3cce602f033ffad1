/*
 * Tests the rules a stage layout must meet, first on data in memory and then through the file
 * loader. The fault tests start from the sound small layout, break one thing in it and look for a
 * known piece of text among the faults that Check returns. The name and path rules are tried
 * directly on short strings. The loading test writes layouts out as JSON, puts them in a content
 * copy and expects Load to return nothing and log an error for each bad one, while the sound one
 * comes back unchanged.
 */
#include "stage/map/StageLayout.h"

#include "engine/assets/JsonUtility.h"
#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "game/GameFixture.h"
#include "stage/map/LayoutFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stage_testing::Record;
using stage_testing::SmallLayout;

class StageLayoutTest : public testing_support::GameFixture {};

std::vector<EditorStructureData>& Structures(StageMapData& data) {
    return data.structureDatas;
}

// Searches the structure records only, so the fixture's employee, index 20, is not found here. It
// throws on a miss, which makes a case that names a wrong index fail instead of passing untouched.
// The result refers into the vector, so use it before adding or dropping records.
EditorStructureData& ByIndex(StageMapData& data, int index) {
    for (EditorStructureData& record : data.structureDatas) {
        if (record.uniqueIndex == index) {
            return record;
        }
    }
    throw std::logic_error("no such record in the fixture");
}

// Removes every structure that matches and leaves the records that name it as their parent in
// place.
void Drop(StageMapData& data, std::function<bool(const EditorStructureData&)> which) {
    std::erase_if(data.structureDatas, which);
}

// One way to spoil the layout. breakIt edits the copy it is handed, and fault needs to be only a
// distinctive part of the message.
struct FaultCase {
    const char* what;
    std::function<void(StageMapData&)> breakIt;
    const char* fault; // a part of the expected fault text
};

TEST_F(StageLayoutTest, CheckNamesEachFaultThatWouldBreakTheBuildOrTheStage) {
    EXPECT_TRUE(StageLayout::Check(SmallLayout(), nullptr).empty()) << "the fixture itself is sound";

    // Each edit is kept small so that the expected fault follows from it alone. For example, the
    // floor is 8 x 6, so it has 48 cells and 48 names, and popping one name gives the 48 against
    // 47 in the expected text.
    const std::vector<FaultCase> cases{
        {"a child naming a missing parent", [](StageMapData& d) { ByIndex(d, 2).customKey = "99"; },
         "missing parent structure / childType : CustomerChair parentIndex : 99"},
        {"a cash desk without a queue cell",
         [](StageMapData& d) {
             // Matching the parent index as well as the type removes queue cells 6 and 7 but keeps
             // cell 19, which belongs to desk 18.
             Drop(d, [](const auto& r) { return r.type == ObjectType::CashDeskPath && r.customKey == "5"; });
         },
         "CashDesk record 5 at (1, 2) has no queue cell"},
        {"a self-pickup desk without a queue cell",
         [](StageMapData& d) { Drop(d, [](const auto& r) { return r.uniqueIndex == 19; }); },
         "CashDeskSelfPickup record 18 at (3, 1) has no queue cell"},
        {"a chair under an upgrade station", [](StageMapData& d) { ByIndex(d, 2).customKey = "8"; }, "cannot hold it"},
        {"a waiting spot under a plain desk", [](StageMapData& d) { ByIndex(d, 21).customKey = "5"; },
         "cannot hold it"},
        {"a child-only kind without a parent index", [](StageMapData& d) { ByIndex(d, 9).customKey = "coffee"; },
         "needs its parent's index"},
        {"a parent kind with a parent index", [](StageMapData& d) { ByIndex(d, 10).customKey = "8"; },
         "its kind is never a child"},
        {"an employee among the structures",
         [](StageMapData& d) {
             // Index 40 is unused in the fixture, so the record's place among the structures is
             // what is wrong, not a repeated index.
             Structures(d).push_back(Record(40, ObjectType::Employee, {2, 2}));
         },
         "stands among the structures"},
        {"a structure among the employees", [](StageMapData& d) { d.employeeDatas[0].type = ObjectType::DecoObject; },
         "stands among the employees"},
        {"an employee job list that names no job", [](StageMapData& d) { d.employeeDatas[0].customKey = "Make, Cook"; },
         "names no job type"},
        {"two stations of one product",
         [](StageMapData& d) {
             Structures(d).push_back(Record(41, ObjectType::UpgradeStation, {2, 5}, "coffee", {{2, 5}}));
         },
         "two upgrade stations sell the product 'coffee'"},
        {"two parents with one index", [](StageMapData& d) { ByIndex(d, 10).uniqueIndex = 8; },
         "repeats the index of another record"},
        {"no enter point", [](StageMapData& d) { Drop(d, [](const auto& r) { return r.type == ObjectType::Enter; }); },
         "there is no enter point"},
        {"no exit point", [](StageMapData& d) { Drop(d, [](const auto& r) { return r.type == ObjectType::Exit; }); },
         "there is no exit point"},
        {"no ground", [](StageMapData& d) { d.groundTileData = {}; }, "the ground layer has no tile"},
        {"a tile name climbing out of Tile/Map",
         [](StageMapData& d) { d.groundTileData.spriteNameList[3] = "../Map/Floor01"; }, "is not a plain tile name"},
        {"a tile name reaching into a folder",
         [](StageMapData& d) {
             // One cell goes with one name, so the counts agree and only the name can be at fault.
             d.decoBackTileData = {{{0, 0}}, {"Guide/positiveTile"}, {}};
         },
         "is not a plain tile name"},
        {"more cells than tile names", [](StageMapData& d) { d.groundTileData.spriteNameList.pop_back(); },
         "has 48 cells but 47 tile names"},
        {"a sprite path out of the content folder",
         [](StageMapData& d) { ByIndex(d, 1).modelDatas[0].path = "../../secret"; }, "not a path under Sprites/"},
        {"a sprite path to another kind of asset",
         [](StageMapData& d) { ByIndex(d, 1).modelDatas[0].path = "Prefabs/Structure/CashDesk"; },
         "not a path under Sprites/"},
        {"a sprite path with an empty segment",
         [](StageMapData& d) { ByIndex(d, 1).modelDatas[0].path = "Sprites//Table"; }, "not a path under Sprites/"},
        {"a zero zoom", [](StageMapData& d) { d.cameraInfo.zoomSize = 0; }, "camera framing"},
        {"a clamp extent that is not a number", [](StageMapData& d) { d.cameraInfo.clampWidth = std::nanf(""); },
         "camera framing"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh layout for every case keeps one case's damage out of the next.
        StageMapData data = SmallLayout();
        c.breakIt(data);
        const std::vector<std::string> faults = StageLayout::Check(data, nullptr);
        // Stops here when nothing was reported, because the failure message below reads the first
        // fault and an empty list has none.
        ASSERT_FALSE(faults.empty());
        bool named = false;
        for (const std::string& fault : faults) {
            // The expected text may stand anywhere in the list, since one edit may raise more than
            // one fault.
            named = named || fault.find(c.fault) != std::string::npos;
        }
        EXPECT_TRUE(named) << "first fault: " << faults.front();
    }
}

TEST_F(StageLayoutTest, StationsMustSellProductsOfTheirStage) {
    Dataset::StageInfoGameData row;
    row.key = "STAGE001001";
    row.productDatas.resize(1);
    // The fixture's only station sells coffee, so a stage that offers just tea gives exactly one
    // fault. Changing this same key to coffee must clear it, which ties the fault to the product.
    row.productDatas[0].key = "tea";
    const std::vector<std::string> faults = StageLayout::Check(SmallLayout(), &row);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("sells 'coffee', which is not a product of STAGE001001"), std::string::npos);
    row.productDatas[0].key = "coffee";
    EXPECT_TRUE(StageLayout::Check(SmallLayout(), &row).empty());
}

TEST_F(StageLayoutTest, NamesAndPaths) {
    for (const char* key : {"STAGE001001", "stage_2", "A"}) {
        EXPECT_TRUE(StageLayout::IsPlainKey(key)) << key;
    }
    // A hyphen is refused in a key, though the paths below may contain one.
    for (const char* key : {"", "../STAGE001001", "STAGE/001", "STAGE 1", "STAGE-1", "STAGE\\1"}) {
        EXPECT_FALSE(StageLayout::IsPlainKey(key)) << key;
    }
    // The empty path has to pass: the fixture's records leave their sprite paths empty and still
    // count as sound.
    for (const char* path : {"", "Sprites/Structure/CashDesk", "Sprites/a/b-c/D_1"}) {
        EXPECT_TRUE(StageLayout::IsSpritePath(path)) << path;
    }
    // The prefix alone is not enough, with or without its slash, and its case matters.
    for (const char* path : {"Sprites", "Sprites/", "/Sprites/A", "Sprites/../A", "Sprites/A/", "Sprites/A B",
                             "sprites/A", "Tile/Map/Floor01", "Sprites/A\\B"}) {
        EXPECT_FALSE(StageLayout::IsSpritePath(path)) << path;
    }
}

// An empty fileText means that no file is written for the key.
struct LoadCase {
    const char* what;
    std::string key;
    std::string fileText; // written as the key's layout file when not empty
    const char* logged;
};

TEST_F(StageLayoutTest, LoadRefusesWithALineNamingTheKeyAndTheFault) {
    StageMapData unknownKind = SmallLayout();
    const std::string good = engine::JsonUtility::ToJson(unknownKind);
    std::string withKind99 = good;
    const std::string kindOfDeco = "\"type\":8";
    // The kind is swapped in the JSON text, and the layout object itself stays sound. If the
    // searched text were absent, replace would throw, so the case cannot quietly run on an
    // unbroken file.
    withKind99.replace(withKind99.find(kindOfDeco), kindOfDeco.size(), "\"type\":99");
    StageMapData orphan = SmallLayout();
    // No record has index 77, so the file still reads as a layout and the refusal comes from the
    // missing parent.
    ByIndex(orphan, 3).customKey = "77";

    const std::vector<LoadCase> cases{
        {"a key that is not a plain stage key", "../json/stageInfo", "", "not a stage key"},
        {"a key without a layout file", "STAGE009009", "", "there is no layout file Tables/stage/STAGE009009"},
        {"a file that is not JSON", "STAGE009001", "{\"isSelfPickupMode\": tru", "not a readable layout"},
        {"a record of an unknown kind", "STAGE009002", withKind99, "99 is not a value of ObjectType"},
        {"a member of the wrong type", "STAGE009003", R"({"structureDatas": "none"})", "not a readable layout"},
        {"a child without its parent", "STAGE009004", engine::JsonUtility::ToJson(orphan),
         "Stage layout STAGE009004: missing parent structure / childType : CustomerChair parentIndex : 77"},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const LoadCase& c : cases) {
        // Writing an empty file here would turn the case of the missing file into one of
        // unreadable JSON.
        if (!c.fileText.empty()) {
            files.emplace_back("Tables/stage/" + c.key + ".json", c.fileText);
        }
    }
    files.emplace_back("Tables/stage/STAGE009005.json", good);
    // All files are gathered first, so the content copy is set up once, before the first Load.
    UseContentCopyWith(files);
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that an error logged for an earlier key cannot satisfy
        // this one.
        engine::LogCapture capture;
        EXPECT_FALSE(StageLayout::Load(c.key, nullptr).has_value());
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged));
    }
    const std::optional<StageMapData> loaded = StageLayout::Load("STAGE009005", nullptr);
    ASSERT_TRUE(loaded.has_value());
    // Comparing the JSON text covers every field that ToJson writes, without comparing the records
    // one by one.
    EXPECT_EQ(engine::JsonUtility::ToJson(*loaded), good) << "a sound layout reads back whole";
}

} // namespace
