/*
 * Builds templates one at a time, outside any stage, and asks each for the components, children
 * and animator parameters its structure relies on, destroying it before the next is built. Small
 * static helpers do the building and the lookups and turn anything missing into null or false,
 * which the tests report by name. The last two tests build nothing: they gather names from the
 * layouts and tables into a set and then check that each sprite can be found.
 */
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/ResourceLoader.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/map/StageLayout.h"
#include "stage/structures/MergeableSpriteManager.h"
#include "stage/structures/MergeableType.h"
#include "stage/structures/StructureBase.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// The structure templates, unlock boxes, animators and sprite sets against what the structures look up in them.
// A child renamed in a template or a missing counter piece shows no error in a build; it shows as a notice that
// never lights, a machine that never works or a blank counter.
namespace {

using engine::AnimatorControllerParameterType;

class StructureContentTest : public testing_support::GameFixture {
protected:
    // LoadMain comes after the base setup, and the manager must exist before any template is
    // built; otherwise the test body does not run.
    void SetUp() override {
        GameFixture::SetUp();
        LoadMain();
        ASSERT_NE(InGameManager::Instance(), nullptr);
    }
    // Built from its template, outside any stage; destroyed by the caller.
    static engine::GameObject* Build(const ResourceLoader::TemplatePtr& found) {
        // A template that was not found passes through as null, so the caller's own ASSERT can say
        // which one is missing.
        return found != nullptr ? engine::Instantiate(*found) : nullptr;
    }
    // Null means either that there is no such child or that the child has no sprite renderer. The
    // callers treat the two alike.
    static engine::SpriteRenderer* NamedRenderer(engine::GameObject* root, const char* name) {
        engine::Transform* child = root->GetTransform()->Find(name);
        return child != nullptr ? child->GetGameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    }
    // The type must match as well as the name, so a trigger called "isWork" does not pass for a
    // bool. Without an animator the answer is false and not a crash.
    static bool HasParameter(engine::GameObject* root, const char* name, AnimatorControllerParameterType type) {
        const engine::Animator* animator = root->GetComponentInChildren<engine::Animator>(true);
        return animator != nullptr && animator->HasParameter(name, type);
    }
};

// Every kind the map builds: its template carries the structure of that kind, and a first child to hold the
// model sprites (the map puts one sprite per footprint cell under it).
TEST_F(StructureContentTest, EveryBuiltKindHasATemplateOfItsOwnKindWithAModelHolder) {
    // Written out by hand: a new kind that the map builds is checked only once it is added here.
    const std::set<ObjectType> built{
        ObjectType::CustomerChair,   ObjectType::CustomerTable,      ObjectType::UpgradeStation,
        ObjectType::CraftingStation, ObjectType::CashDesk,           ObjectType::DecoObject,
        ObjectType::ProductTable,    ObjectType::CashDeskSelfPickup, ObjectType::WanderingStore};
    for (const ObjectType kind : built) {
        SCOPED_TRACE(engine::EnumToName(kind));
        engine::GameObject* root = Build(ResourceLoader::LoadStageStructure(kind));
        ASSERT_NE(root, nullptr) << "no template Prefabs/Structure/" << engine::EnumToName(kind);
        const auto* structure = root->GetComponent<StructureBase>();
        ASSERT_NE(structure, nullptr);
        // The component is fetched by its base class, so a template that carries some other
        // structure gets this far. Comparing the type name with the enum name is what catches it.
        EXPECT_EQ(structure->TypeName(), engine::EnumToName(kind));
        EXPECT_GT(root->GetTransform()->ChildCount(), 0) << "no model holder";
        engine::GameObject::DestroyImmediate(root);
    }
}

// Takes four templates in turn. They are found by names and child positions held in the template,
// which the compiler cannot check, so a rename or a new order of children shows up only here.
TEST_F(StructureContentTest, TheChildrenAndAnimatorsTheStructuresLookUpAreThere) {
    engine::GameObject* station = Build(ResourceLoader::LoadStageStructure(ObjectType::UpgradeStation));
    ASSERT_NE(station, nullptr);
    // The leading colon is part of the name, and the text must match the template's child exactly.
    for (const char* name : {":addNoti", ":levelUpNoti", ":productIcon", ":iconBackground"}) {
        EXPECT_NE(NamedRenderer(station, name), nullptr) << "the upgrade station has no sprite child " << name;
    }
    // Having the children is not enough: the component itself must also hand out its notice and
    // its icon background.
    const auto* upgrade = station->GetComponent<UpgradeStation>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_NE(upgrade->AddNoti(), nullptr);
    EXPECT_NE(upgrade->IconBackground(), nullptr);
    engine::GameObject::DestroyImmediate(station);

    engine::GameObject* table = Build(ResourceLoader::LoadStageStructure(ObjectType::ProductTable));
    ASSERT_NE(table, nullptr);
    EXPECT_NE(NamedRenderer(table, ":productIcon"), nullptr);
    engine::GameObject::DestroyImmediate(table);

    engine::GameObject* crafting = Build(ResourceLoader::LoadStageStructure(ObjectType::CraftingStation));
    ASSERT_NE(crafting, nullptr);
    // The crafting station takes a bool, which stays set until it is changed, while the wandering
    // stand below takes a trigger under the different name "work". The two are not
    // interchangeable.
    EXPECT_TRUE(HasParameter(crafting, "isWork", AnimatorControllerParameterType::Bool))
        << "the crafting station's animator has no bool isWork";
    engine::GameObject::DestroyImmediate(crafting);

    engine::GameObject* stand = Build(ResourceLoader::LoadStageStructure(ObjectType::WanderingStore));
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(HasParameter(stand, "work", AnimatorControllerParameterType::Trigger))
        << "the wandering stand's animator has no trigger work";
    // Fatal because children 0 and 1 are fetched by index next. Their order matters: the first
    // must carry the sorting group and the second must hold the mark.
    ASSERT_GE(stand->GetTransform()->ChildCount(), 2);
    EXPECT_NE(stand->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<engine::SortingGroup>(), nullptr)
        << "the stand's first child sorts it as one group";
    EXPECT_NE(stand->GetTransform()->GetChild(1)->Find(":notiMark"), nullptr)
        << "the stand's second child holds its mark";
    engine::GameObject::DestroyImmediate(stand);
}

TEST_F(StructureContentTest, EveryUnlockBoxKindHasItsTemplate) {
    for (const PoolType kind :
         {PoolType::UnlockBoxEmployee, PoolType::UnlockBoxCustomerTable, PoolType::UnlockBoxCraftingStation}) {
        SCOPED_TRACE(engine::EnumToName(kind));
        engine::GameObject* root = Build(ResourceLoader::LoadUnlockBox(kind));
        ASSERT_NE(root, nullptr) << "no template Prefabs/UnlockBox/" << engine::EnumToName(kind);
        const auto* box = root->GetComponent<UnlockBox>();
        ASSERT_NE(box, nullptr);
        // Any box would satisfy the component check above, so a template copied from another kind
        // and left unchanged is found only by this comparison.
        EXPECT_EQ(box->GetPoolType(), kind) << "the template carries another kind of box";
        // Checked before the loop, which would pass without a word on an empty list.
        EXPECT_FALSE(box->Renderers().empty()) << "a box nobody can see cannot be tapped open";
        for (const engine::SpriteRenderer* renderer : box->Renderers()) {
            EXPECT_TRUE(renderer->sprite) << renderer->GetGameObject()->Name() << " shows nothing";
        }
        engine::GameObject::DestroyImmediate(root);
    }
}

// A counter piece can turn into any variant of its set once a neighbour joins it, so every set a layout names
// must have all of them.
TEST_F(StructureContentTest, EveryMergeableSetALayoutNamesHasEveryPiece) {
    // Filled from all stages before anything is checked, so a set used by many layouts is tested
    // once.
    std::set<std::string> sets;
    for (const Dataset::StageInfoGameData& row : Dataset::StageInfoGameData::All()) {
        const std::optional<StageMapData> layout = StageLayout::Load(row.key, &row);
        ASSERT_TRUE(layout.has_value()) << row.key;
        for (const EditorStructureData& record : layout->structureDatas) {
            for (const EditorStructureData::ModelData& model : record.modelDatas) {
                if (MergeableSpriteManager::IsMergeableSprite(model.path)) {
                    // Cuts at the last underscore, leaving the set without its variant:
                    // "Sprites/Desk/dark_wood_X" becomes "Sprites/Desk/dark_wood". Cutting at the
                    // first underscore would break any set with one in its own name.
                    sets.insert(model.path.substr(0, model.path.rfind('_')));
                }
            }
        }
    }
    // With no sets the loops below would check nothing and pass.
    ASSERT_FALSE(sets.empty()) << "no layout stands its stations on a counter";
    for (const std::string& set : sets) {
        for (const auto& entry : engine::EnumEntries<MergeableType>()) {
            // Puts the path back together the way it was cut, as set, underscore and variant name.
            // The enum names are therefore part of the sprite file names, and renaming a member
            // means renaming the pictures.
            const std::string path = fmt::format("{}_{}", set, entry.name);
            EXPECT_TRUE(engine::Resources::Exists<engine::Sprite>(path)) << "no counter piece " << path;
        }
    }
}

// Keys come from the product table and from the stage rows, so a product that only one of them
// names still needs its icon. The set keeps a shared key from being reported twice.
TEST_F(StructureContentTest, EveryProductHasTheIconItsStationAndTablesShow) {
    std::set<std::string> keys;
    for (const Dataset::ProductInfoGameData& row : Dataset::ProductInfoGameData::All()) {
        keys.insert(row.key);
    }
    for (const Dataset::StageInfoGameData& row : Dataset::StageInfoGameData::All()) {
        for (const Dataset::StageProductData& product : row.productDatas) {
            keys.insert(product.key);
        }
    }
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        EXPECT_NE(ResourceLoader::LoadProductSprite(key), nullptr) << "no sprite Sprites/Product/" << key;
    }
}

} // namespace
