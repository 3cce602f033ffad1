/*
 * Checks how the loader turns keys and enum values into content paths, loads them and remembers
 * the outcome. Each path has one cache entry, which may hold a loaded asset or a miss, and
 * ResetCache or an engine restart empties it. The fixture points the engine at a temporary content
 * folder, and tests write small files there only when a load should succeed. Equipment icons take
 * one more step: a row is looked up in a table type given as a template argument, and its concept
 * and part form the path. The closing test loads materials without that redirection.
 */
#include "foundation/resources/ResourceLoader.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Dataset::EquipmentGrade;
using Dataset::EquipmentPart;
using Dataset::RewardType;

// A row of the equipment table's shape, and its table.
struct EquipmentRow {
    std::string key;
    std::string conceptName;
    EquipmentPart partType = EquipmentPart::Head;

    // Returned by non-const reference so that SetUp can refill the table before each test; the
    // static map itself lives as long as the process.
    static std::map<std::string, EquipmentRow>& Rows() {
        static std::map<std::string, EquipmentRow> rows;
        return rows;
    }
    // The result points into the map, so it is valid only until the row is erased or the table is
    // assigned again. An unknown key is logged as an error and gives null.
    static const EquipmentRow* Get(const std::string& key) {
        auto found = Rows().find(key);
        if (found == Rows().end()) {
            engine::Log::Error("{} is not exist in equipmentInfo table.", key);
            return nullptr;
        }
        return &found->second;
    }
};

class ResourceLoaderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The content folder sits one level below the temporary folder, which leaves room for
        // files that are outside the content but still inside the test's own area.
        folder = std::make_unique<testing_support::TempDir>("tindleby-loader");
        content = folder->Path() / "content";
        fs::create_directories(content);
        engine::Resources::SetContentRoot(content);
        // Both rows share the concept "chef" and differ in part, so a difference between their
        // icon paths can come only from the part.
        EquipmentRow::Rows() = {{"hat", {"hat", "chef", EquipmentPart::Head}},
                                {"apron", {"apron", "chef", EquipmentPart::Body}}};
    }
    // Creates missing parent folders first, because an ofstream does not. The temporary stream
    // closes at the end of its statement, so the text is on disk before the caller loads it.
    void Write(const std::string& relative, const std::string& text) const {
        const fs::path file = content / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // An empty JSON object is enough for a sprite to load; its name is then the last part of the
    // path, such as "coin".
    void Sprite(const std::string& path) const { Write(path + ".sprite.json", "{}"); }

    std::unique_ptr<testing_support::TempDir> folder;
    fs::path content;
};

// Icons are asked for every time a list cell refreshes; a missing one must cost a lookup, not a disk search and a
// warning per frame.
TEST_F(ResourceLoaderTest, AMissingPathIsAskedOnceAndRemembered) {
    engine::LogCapture capture;
    EXPECT_EQ(ResourceLoader::LoadProductSprite("ghost"), nullptr);
    EXPECT_EQ(ResourceLoader::LoadProductSprite("ghost"), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u) << "the engine was asked once";
    EXPECT_TRUE(capture.Contains("Sprites/Product/ghost"));

    // The file appears only after the miss was stored. The next call still gives null, which shows
    // that the answer comes from the cache, and the reset makes the loader look again.
    Sprite("Sprites/Product/ghost");
    EXPECT_EQ(ResourceLoader::LoadProductSprite("ghost"), nullptr) << "the miss stays remembered";
    ResourceLoader::ResetCache();
    EXPECT_NE(ResourceLoader::LoadProductSprite("ghost"), nullptr);
}

TEST_F(ResourceLoaderTest, AHitIsKeptForTheProcess) {
    Sprite("Sprites/Icon/Currency/coin");
    const ResourceLoader::SpritePtr first = ResourceLoader::LoadCoinIcon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "coin");
    // With the file gone and the engine's cache cleared, the loader's own entry is the one place
    // left that can supply the same pointer.
    fs::remove(content / "Sprites/Icon/Currency/coin.sprite.json");
    engine::Resources::ClearCache();
    EXPECT_EQ(ResourceLoader::LoadCoinIcon(), first);
    // LoadCoinIcon and LoadCurrencyIcon("coin") both build "Sprites/Icon/Currency/coin", so they
    // share an entry.
    EXPECT_EQ(ResourceLoader::LoadCurrencyIcon("coin"), first) << "one path, one entry";
}

// No asset files are written here, so the loads miss. That is enough, because a miss is cached
// under the path that was asked for, and IsCached can then confirm the path without any real
// content.
TEST_F(ResourceLoaderTest, EveryLoaderBuildsItsPath) {
    struct Case {
        const char* loader;
        // Returns nothing, which lets loaders with different asset types share one table.
        std::function<void()> load;
        const char* path;
    };
    using R = ResourceLoader;
    // Most paths are a fixed folder plus the key or the enumerator's name, some with a prefix or
    // suffix. The last case takes more steps: "apron_Rare_2" is cut to "apron", its row gives
    // "chef" and Body, and a Body piece uses the preview path "Sprites/Equipment/UI/chef_Body".
    const std::vector<Case> cases{
        {"LoadMaterial", [] { R::LoadMaterial(MaterialName::Image_Colorscale); }, "Materials/Image_Colorscale"},
        {"LoadCustomer", [] { R::LoadCustomer(); }, "Prefabs/Customer/NormalCustomer"},
        {"LoadSpecialCustomer", [] { R::LoadSpecialCustomer(); }, "Prefabs/Customer/SpecialCustomer"},
        {"LoadEmployee", [] { R::LoadEmployee(EmployeeType::Normal); }, "Prefabs/Employee/NormalEmployee"},
        {"LoadStageStructure", [] { R::LoadStageStructure(ObjectType::CashDeskSelfPickup); },
         "Prefabs/Structure/CashDeskSelfPickup"},
        {"LoadStageEditStructure", [] { R::LoadStageEditStructure(ObjectType::CustomerChair); },
         "Prefabs/EditorStructure/Editor_CustomerChair"},
        {"LoadUnlockBox", [] { R::LoadUnlockBox(PoolType::UnlockBoxLarge); }, "Prefabs/UnlockBox/UnlockBoxLarge"},
        {"LoadEffect", [] { R::LoadEffect(PoolType::ExplosionLevelUp); }, "Prefabs/Effect/ExplosionLevelUp"},
        {"LoadArisePackagePrefab", [] { R::LoadArisePackagePrefab("pkg1"); }, "Prefabs/UI/Package/pkg1"},
        {"LoadEventMainIllust", [] { R::LoadEventMainIllust("ev01", 2); }, "Prefabs/UI/Event/ev01_2"},
        {"LoadStorePackageItem", [] { R::LoadStorePackageItem("starter"); }, "Prefabs/UI/StoreUI/Packages/starter"},
        {"LoadMainEventButton", [] { R::LoadMainEventButton("ev01"); }, "Prefabs/UI/MainHUD/EventButton/main_ev01"},
        {"LoadMainPackageButton", [] { R::LoadMainPackageButton("pkg1"); },
         "Prefabs/UI/MainHUD/PackageButton/main_pkg1"},
        {"LoadProductSprite", [] { R::LoadProductSprite("burger"); }, "Sprites/Product/burger"},
        {"LoadTableSprite", [] { R::LoadTableSprite("T01", Direction::Front); }, "Sprites/StageTable/T01_Front"},
        {"LoadChairSprite", [] { R::LoadChairSprite("C01", Direction::Left); }, "Sprites/StageChair/C01_Left"},
        {"LoadCraftingStationSprite", [] { R::LoadCraftingStationSprite("grill", Direction::Back); },
         "Sprites/CraftingStation/grill_Back"},
        {"LoadUpgradeStationSprite", [] { R::LoadUpgradeStationSprite("burger"); }, "Sprites/UpgradeStation/burger"},
        {"LoadCharacterSprite", [] { R::LoadCharacterSprite("Body_Front"); }, "Sprites/Character/Body_Front"},
        {"LoadCharacterFrontHead", [] { R::LoadCharacterFrontHead("007"); }, "Sprites/Character/Nibbet_Head_Front_007"},
        {"LoadStageStructureSprite", [] { R::LoadStageStructureSprite("Sprites/Deco/plant"); }, "Sprites/Deco/plant"},
        {"LoadTempSprite", [] { R::LoadTempSprite(); }, "Sprites/Temp/temp"},
        {"LoadCurrencyIcon", [] { R::LoadCurrencyIcon("gem"); }, "Sprites/Icon/Currency/gem"},
        {"LoadCoinIcon", [] { R::LoadCoinIcon(); }, "Sprites/Icon/Currency/coin"},
        {"LoadItemIcon", [] { R::LoadItemIcon("ticket"); }, "Sprites/Icon/Item/ticket"},
        {"LoadShopUpgradeIcon", [] { R::LoadShopUpgradeIcon(Dataset::ShopUpgradeType::AddNewTable); },
         "Sprites/Icon/ShopUpgrade/AddNewTable"},
        {"LoadSpecialCustomerSprite", [] { R::LoadSpecialCustomerSprite("sc01"); }, "Sprites/SpecialCustomer/sc01"},
        {"LoadStoreItemSprite", [] { R::LoadStoreItemSprite("Store/gem_pack"); }, "Sprites/Store/gem_pack"},
        {"LoadPartIcon", [] { R::LoadPartIcon(EquipmentPart::Tool); }, "Sprites/Icon/Part/Part_Tool"},
        {"LoadPartPictoIcon", [] { R::LoadPartPictoIcon(EquipmentPart::Body); }, "Sprites/Icon/Part/Part_Body_Picto"},
        {"LoadGradeBackground", [] { R::LoadGradeBackground(EquipmentGrade::Legend); },
         "Sprites/Background/Grade/GradeBackground_Legend"},
        {"LoadEquipmentPreviewSprite", [] { R::LoadEquipmentPreviewSprite("chef", "Tool"); },
         "Sprites/Equipment/UI/chef_Tool"},
        {"LoadEquipmentIcon of a Head piece", [] { R::LoadEquipmentIcon("chef", EquipmentPart::Head); },
         "Sprites/Equipment/Icon/chef_Head_Icon"},
        {"LoadEquipmentIcon of a Body piece", [] { R::LoadEquipmentIcon("chef", EquipmentPart::Body); },
         "Sprites/Equipment/UI/chef_Body"},
        {"LoadEquipmentSprite", [] { R::LoadEquipmentSprite("chef_Head_Front"); },
         "Sprites/Equipment/InGame/chef_Head_Front"},
        {"LoadArisePackageIcon", [] { R::LoadArisePackageIcon("pkg1"); }, "Sprites/Icon/Package/Icon_pkg1"},
        {"LoadEventIcon", [] { R::LoadEventIcon("ev01"); }, "Sprites/Icon/Event/Icon_ev01"},
        {"LoadCommonIcon", [] { R::LoadCommonIcon("lock"); }, "Sprites/Icon/Common/Icon_lock"},
        {"LoadChapterTitleImage", [] { R::LoadChapterTitleImage("CHAP001"); }, "Chapter/Title/Ui_Map_Title_CHAP001"},
        {"LoadChapterBackground", [] { R::LoadChapterBackground("CHAP001"); },
         "Chapter/Background/Background_Map_CHAP001"},
        {"LoadChapterSelectSprite", [] { R::LoadChapterSelectSprite("CHAP002"); }, "Chapter/Select/Select_CHAP002"},
        {"LoadTile", [] { R::LoadTile("floor_wood"); }, "Tile/Map/floor_wood"},
        {"LoadGuideTile true", [] { R::LoadGuideTile(true); }, "Tile/Guide/positiveTile"},
        {"LoadGuideTile false", [] { R::LoadGuideTile(false); }, "Tile/Guide/negativeTile"},
        {"LoadAudio", [] { R::LoadAudio(AudioName::ReceiveProduct_Luckey); }, "Sounds/ReceiveProduct_Luckey"},
        {"LoadStageData", [] { R::LoadStageData("STAGE001003"); }, "Tables/stage/STAGE001003"},
        {"LoadRewardIcon Currency", [] { R::LoadRewardIcon<EquipmentRow>("gem", RewardType::Currency); },
         "Sprites/Icon/Currency/gem"},
        {"LoadRewardIcon Item", [] { R::LoadRewardIcon<EquipmentRow>("ticket", RewardType::Item); },
         "Sprites/Icon/Item/ticket"},
        {"LoadRewardIcon Customer", [] { R::LoadRewardIcon<EquipmentRow>("sc01", RewardType::Customer); },
         "Sprites/SpecialCustomer/sc01"},
        {"LoadRewardIcon Equipment", [] { R::LoadRewardIcon<EquipmentRow>("apron_Rare_2", RewardType::Equipment); },
         "Sprites/Equipment/UI/chef_Body"},
    };
    for (const Case& c : cases) {
        // Some cases build the same path, such as the two for "gem". Without a reset, an entry
        // left by an earlier case could let a wrong path pass.
        ResourceLoader::ResetCache();
        c.load();
        EXPECT_TRUE(ResourceLoader::IsCached(c.path)) << c.loader << " should ask for " << c.path;
    }
}

// Keys come from tables, layouts and the server. None may lead the loader out of the content folder, and a
// refused one is logged, not handed to the engine.
TEST_F(ResourceLoaderTest, KeysThatWouldLeaveTheContentFolderAreRefused) {
    Write("secret.sprite.json", "{}"); // beside the content folder, not in it
    // Moves the file next to the content folder, where "Sprites/../../secret" leads. The first
    // case would therefore find a real sprite if its path were let through.
    fs::rename(content / "secret.sprite.json", folder->Path() / "secret.sprite.json");
    struct Case {
        const char* name;
        std::function<ResourceLoader::SpritePtr()> load;
    };
    // The second case resolves to "secret" inside the content folder, where no file remains, so
    // only the logged refusal tells it from a plain miss. The NUL case passes its length of 7,
    // since a plain literal would be cut to "ev".
    const std::vector<Case> cases{
        {"parent folder", [] { return ResourceLoader::LoadStoreItemSprite("../../secret"); }},
        {"parent folder in a key", [] { return ResourceLoader::LoadProductSprite("../../secret"); }},
        {"absolute path", [] { return ResourceLoader::LoadStageStructureSprite("/etc/passwd"); }},
        {"leading slash in a key", [] { return ResourceLoader::LoadItemIcon("/ticket"); }},
        {"backslash", [] { return ResourceLoader::LoadCurrencyIcon("..\\..\\secret"); }},
        {"NUL", [] { return ResourceLoader::LoadEventIcon(std::string("ev\0../x", 7)); }},
        {"empty key", [] { return ResourceLoader::LoadProductSprite(""); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one refusal from satisfying the check of the next.
        engine::LogCapture capture;
        EXPECT_EQ(c.load(), nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused path")) << c.name;
        // A path the engine cannot find costs one warning, as the missing-path test shows, so zero
        // warnings means the key was stopped before the engine was asked.
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u) << c.name << ": the engine went looking";
    }
}

TEST_F(ResourceLoaderTest, EquipmentIconsByRowAndByKey) {
    Sprite("Sprites/Equipment/Icon/chef_Head_Icon");
    Sprite("Sprites/Equipment/UI/chef_Body");
    // A Head piece uses the Icon folder with an "_Icon" suffix, while a Body piece uses the UI
    // folder without one. Only these two files exist, so a mix-up would give null.
    const EquipmentRow& hat = EquipmentRow::Rows().at("hat");
    const EquipmentRow& apron = EquipmentRow::Rows().at("apron");
    ASSERT_NE(ResourceLoader::LoadEquipmentIcon(hat), nullptr);
    EXPECT_EQ(ResourceLoader::LoadEquipmentIcon(hat)->name, "chef_Head_Icon");
    EXPECT_EQ(ResourceLoader::LoadEquipmentIcon(apron)->name, "chef_Body") << "a Body piece shows its preview";
    EXPECT_EQ(ResourceLoader::LoadEquipmentPreviewSprite(apron)->name, "chef_Body");
    // The row type must be spelled out here, because a bare key does not tell the compiler which
    // table to search.
    EXPECT_EQ(ResourceLoader::LoadEquipmentIcon<EquipmentRow>("hat")->name, "chef_Head_Icon");

    engine::LogCapture capture;
    // An unknown key ends at the table lookup: the row type logs the error and the loader passes
    // on null.
    EXPECT_EQ(ResourceLoader::LoadEquipmentIcon<EquipmentRow>("boots"), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boots is not exist in equipmentInfo table."));
}

TEST_F(ResourceLoaderTest, RewardIcons) {
    Sprite("Sprites/Equipment/Icon/chef_Head_Icon");
    Sprite("Sprites/Icon/Currency/gem");
    // A local type with just a key and a type is accepted, so the overload does not depend on one
    // particular reward class.
    struct Reward {
        std::string key;
        RewardType type;
    };
    EXPECT_EQ(ResourceLoader::LoadRewardIcon<EquipmentRow>(Reward{"gem", RewardType::Currency})->name, "gem");
    // Equipment reward keys carry the grade and the merge count after the equipment key.
    for (const char* key : {"hat", "hat_Rare", "hat_Rare_2"}) {
        const ResourceLoader::SpritePtr icon =
            ResourceLoader::LoadRewardIcon<EquipmentRow>(Reward{key, RewardType::Equipment});
        // Stops before the name is read, as a null icon would crash the test instead of failing
        // it.
        ASSERT_NE(icon, nullptr) << key;
        EXPECT_EQ(icon->name, "chef_Head_Icon") << key;
    }
    // Neither a Uniform reward nor a value outside the enum has an icon here. Both answer null
    // without throwing, so callers have to cope with a missing icon.
    EXPECT_EQ(ResourceLoader::LoadRewardIcon<EquipmentRow>(Reward{"uniform01", RewardType::Uniform}), nullptr);
    EXPECT_EQ(ResourceLoader::LoadRewardIcon<EquipmentRow>("x", static_cast<RewardType>(9)), nullptr);
}

// Materials, text and object templates each have their own file form. The text must come back
// exactly as written, while the material is parsed into a name and a shader.
TEST_F(ResourceLoaderTest, KindsLoadFromTheirFiles) {
    Write("Materials/Image_Colorscale.mat.json", R"({"shader": "UI/Grayscale", "colors": {"_Tint": "#808080"}})");
    Write("Tables/stage/STAGE001001.json", R"({"structures": []})");
    Write("Prefabs/Customer/NormalCustomer.json", R"({"name": "NormalCustomer"})");
    // The enumerator's name becomes the file name, so renaming the enumerator means renaming the
    // material file as well.
    const ResourceLoader::MaterialPtr material = ResourceLoader::LoadMaterial(MaterialName::Image_Colorscale);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "Image_Colorscale");
    EXPECT_EQ(material->shader, "UI/Grayscale");
    const ResourceLoader::TextPtr stage = ResourceLoader::LoadStageData("STAGE001001");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->text, R"({"structures": []})");
    EXPECT_NE(ResourceLoader::LoadCustomer(), nullptr);
}

TEST_F(ResourceLoaderTest, OnePathAskedAsAnotherKindIsAProgrammingError) {
    Write("Tables/stage/STAGE001001.json", R"({"name": "STAGE001001"})");
    ASSERT_NE(ResourceLoader::LoadStageData("STAGE001001"), nullptr);
    // The path is already cached as text. Asking for it as an object template throws, because the
    // stored asset cannot be handed out as another type.
    EXPECT_THROW(ResourceLoader::Load<engine::ObjectTemplate>("Tables/stage/STAGE001001"), std::logic_error);
    // A remembered miss has no kind to disagree with.
    EXPECT_EQ(ResourceLoader::LoadTile("none"), nullptr);
    EXPECT_EQ(ResourceLoader::Load<engine::Sprite>("Tile/Map/none"), nullptr);
}

TEST_F(ResourceLoaderTest, TheRuntimeResetEmptiesTheCache) {
    EXPECT_EQ(ResourceLoader::LoadItemIcon("late"), nullptr);
    Sprite("Sprites/Icon/Item/late");
    // The content folder is passed along so that the restarted engine still reads the temporary
    // files.
    ASSERT_TRUE(RestartEngine(content.string()));
    // Has to be checked before the next load, which would put the path back into the cache.
    EXPECT_FALSE(ResourceLoader::IsCached("Sprites/Icon/Item/late"));
    EXPECT_NE(ResourceLoader::LoadItemIcon("late"), nullptr);
}

} // namespace

namespace {

using ShippedResourcesTest = testing_support::EngineFixture;

// Walks the enum itself, so a new enumerator without a material fails here with no change to the
// test. EXPECT instead of ASSERT lets one run report all the missing names.
TEST_F(ShippedResourcesTest, EveryMaterialNameHasAMaterial) {
    for (const auto& entry : engine::EnumEntries<MaterialName>()) {
        EXPECT_NE(ResourceLoader::LoadMaterial(entry.value), nullptr) << "Materials/" << entry.name;
    }
}

} // namespace
