/*
 * Builds content paths from keys and enum names and returns the templates, sprites, tiles, sounds
 * and texts found there. LoadErased holds the shared path-to-asset cache: it checks a path, calls
 * the supplied engine loader at the first request and remembers the outcome, failures included.
 * The cache lives until ResetCache, which the runtime also calls on its reset. The folder layout
 * is spelled out in the individual methods, so moving or renaming content means changing the
 * matching format string.
 */
#include "foundation/resources/ResourceLoader.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileAsset.h"

#include <fmt/format.h>
#include <stdexcept>
#include <unordered_map>

namespace {

struct Entry {
    // A plain pointer is enough, as type_info objects live as long as the program.
    const std::type_info* type;
    // Null for a remembered miss or refusal.
    std::shared_ptr<void> asset;
};

// Paths compare exactly, case included, as the engine reads them.
std::unordered_map<std::string, Entry>& Cache() {
    // Created on first use, so the cache is ready even when a load happens during static
    // initialisation.
    static std::unordered_map<std::string, Entry> cache;
    return cache;
}

// Registered at static initialisation, so assets and remembered misses from one run do not reach
// the next.
const bool registered = engine::Runtime::RegisterReset("ResourceLoader cache", [] { ResourceLoader::ResetCache(); });

// The member name goes into the path letter for letter, so renaming an enum member also changes
// which content is looked up.
template <class E> std::string_view NameOf(E value) {
    return engine::EnumToName(value);
}

} // namespace

// The asset travels as shared_ptr<void>, with its type passed alongside, so one cache can serve
// all asset types. The path alone is the key: one path cannot hold assets of two types at once.
std::shared_ptr<void> ResourceLoader::LoadErased(const std::type_info& type, std::string_view path, EngineLoad load) {
    auto& cache = Cache();
    const std::string key(path);
    // A remembered null counts as a hit too, so asking repeatedly for absent content does not call
    // the loader again.
    if (const auto found = cache.find(key); found != cache.end()) {
        const Entry& entry = found->second;
        // With the type erased, handing a cached sprite to a caller that expects a sound would be
        // undefined behaviour, so a mismatch throws. A null entry skips the test: there is nothing
        // to misread, and a miss recorded under one type answers requests for another.
        if (entry.asset && *entry.type != type) {
            throw std::logic_error(fmt::format("ResourceLoader: '{}' was loaded as {} and is now asked for as {}", key,
                                               engine::TypeName(*entry.type), engine::TypeName(type)));
        }
        return entry.asset;
    }
    // Checked here, not only by the engine, so that no built path is ever handed on unchecked.
    std::shared_ptr<void> asset = engine::Resources::IsSafePath(path) ? load(path) : nullptr;
    // Stored only after the load has returned, so a loader that throws leaves no entry and the
    // next request tries again. A path refused as unsafe is stored as null like a miss.
    cache.emplace(key, Entry{&type, asset});
    return asset;
}

void ResourceLoader::ResetCache() {
    // Drops the cache's own references; an asset still held elsewhere stays alive through its
    // holder. Misses are forgotten as well, so content that has appeared since can be found.
    Cache().clear();
}

// True for a remembered miss as well, so it tells that a path was asked for, not that an asset
// exists.
bool ResourceLoader::IsCached(std::string_view path) {
    return Cache().contains(std::string(path));
}

ResourceLoader::MaterialPtr ResourceLoader::LoadMaterial(MaterialName name) {
    return Load<engine::Material>(fmt::format("Materials/{}", NameOf(name)));
}

ResourceLoader::TemplatePtr ResourceLoader::LoadCustomer() {
    return Load<engine::ObjectTemplate>("Prefabs/Customer/NormalCustomer");
}

ResourceLoader::TemplatePtr ResourceLoader::LoadSpecialCustomer() {
    return Load<engine::ObjectTemplate>("Prefabs/Customer/SpecialCustomer");
}

ResourceLoader::TemplatePtr ResourceLoader::LoadEmployee(EmployeeType type) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/Employee/{}Employee", NameOf(type)));
}

ResourceLoader::TemplatePtr ResourceLoader::LoadStageStructure(ObjectType type) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/Structure/{}", NameOf(type)));
}

// Editor counterparts sit in their own folder with a prefix: CashDesk gives
// "Prefabs/EditorStructure/Editor_CashDesk", beside the stage's "Prefabs/Structure/CashDesk".
ResourceLoader::TemplatePtr ResourceLoader::LoadStageEditStructure(ObjectType type) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/EditorStructure/Editor_{}", NameOf(type)));
}

// PoolType also names pools whose templates live elsewhere, and the value is not checked here.
// UnlockBoxSmall fits this folder, while PayEffect belongs to LoadEffect.
ResourceLoader::TemplatePtr ResourceLoader::LoadUnlockBox(PoolType type) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/UnlockBox/{}", NameOf(type)));
}

ResourceLoader::TemplatePtr ResourceLoader::LoadEffect(PoolType type) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/Effect/{}", NameOf(type)));
}

ResourceLoader::TemplatePtr ResourceLoader::LoadArisePackagePrefab(std::string_view packageKey) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/UI/Package/{}", packageKey));
}

// The page number is appended without padding: key "spring" and page 0 give
// "Prefabs/UI/Event/spring_0".
ResourceLoader::TemplatePtr ResourceLoader::LoadEventMainIllust(std::string_view eventKey, int pageIndex) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/UI/Event/{}_{}", eventKey, pageIndex));
}

ResourceLoader::TemplatePtr ResourceLoader::LoadStorePackageItem(std::string_view key) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/UI/StoreUI/Packages/{}", key));
}

// Shares the "main_" prefix with LoadMainPackageButton; the folder alone separates the two, so one
// key may serve both an event and a package.
ResourceLoader::TemplatePtr ResourceLoader::LoadMainEventButton(std::string_view key) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/UI/MainHUD/EventButton/main_{}", key));
}

ResourceLoader::TemplatePtr ResourceLoader::LoadMainPackageButton(std::string_view key) {
    return Load<engine::ObjectTemplate>(fmt::format("Prefabs/UI/MainHUD/PackageButton/main_{}", key));
}

ResourceLoader::SpritePtr ResourceLoader::LoadProductSprite(std::string_view productKey) {
    return Load<engine::Sprite>(fmt::format("Sprites/Product/{}", productKey));
}

// Table, chair and crafting station sprites need one picture per direction used, named key,
// underscore, direction. Upgrade stations have a single picture and take no direction.
ResourceLoader::SpritePtr ResourceLoader::LoadTableSprite(std::string_view key, Direction direction) {
    return Load<engine::Sprite>(fmt::format("Sprites/StageTable/{}_{}", key, NameOf(direction)));
}

ResourceLoader::SpritePtr ResourceLoader::LoadChairSprite(std::string_view key, Direction direction) {
    return Load<engine::Sprite>(fmt::format("Sprites/StageChair/{}_{}", key, NameOf(direction)));
}

ResourceLoader::SpritePtr ResourceLoader::LoadCraftingStationSprite(std::string_view key, Direction direction) {
    return Load<engine::Sprite>(fmt::format("Sprites/CraftingStation/{}_{}", key, NameOf(direction)));
}

ResourceLoader::SpritePtr ResourceLoader::LoadUpgradeStationSprite(std::string_view key) {
    return Load<engine::Sprite>(fmt::format("Sprites/UpgradeStation/{}", key));
}

// Adds nothing but the folder, so the caller passes the complete picture name. It goes through
// Probe, as LoadEquipmentSprite does, where the other sprite methods use Load.
ResourceLoader::SpritePtr ResourceLoader::LoadCharacterSprite(std::string_view name) {
    return Probe<engine::Sprite>(fmt::format("Sprites/Character/{}", name));
}

ResourceLoader::SpritePtr ResourceLoader::LoadCharacterFrontHead(std::string_view key) {
    return Load<engine::Sprite>(fmt::format("Sprites/Character/Nibbet_Head_Front_{}", key));
}

// Takes a full content path as it stands, whereas LoadStoreItemSprite puts "Sprites/" in front of
// its argument; mixing up the two kinds of path would look in the wrong place.
ResourceLoader::SpritePtr ResourceLoader::LoadStageStructureSprite(std::string_view path) {
    return Load<engine::Sprite>(path);
}

ResourceLoader::SpritePtr ResourceLoader::LoadTempSprite() {
    return Load<engine::Sprite>("Sprites/Temp/temp");
}

ResourceLoader::SpritePtr ResourceLoader::LoadCurrencyIcon(std::string_view currencyKey) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Currency/{}", currencyKey));
}

// The same path LoadCurrencyIcon builds for the key "coin", so the two have to change together.
ResourceLoader::SpritePtr ResourceLoader::LoadCoinIcon() {
    return Load<engine::Sprite>("Sprites/Icon/Currency/coin");
}

ResourceLoader::SpritePtr ResourceLoader::LoadItemIcon(std::string_view itemKey) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Item/{}", itemKey));
}

ResourceLoader::SpritePtr ResourceLoader::LoadShopUpgradeIcon(Dataset::ShopUpgradeType type) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/ShopUpgrade/{}", NameOf(type)));
}

ResourceLoader::SpritePtr ResourceLoader::LoadSpecialCustomerSprite(std::string_view key) {
    return Load<engine::Sprite>(fmt::format("Sprites/SpecialCustomer/{}", key));
}

ResourceLoader::SpritePtr ResourceLoader::LoadStoreItemSprite(std::string_view path) {
    return Load<engine::Sprite>(fmt::format("Sprites/{}", path));
}

ResourceLoader::SpritePtr ResourceLoader::LoadPartIcon(Dataset::EquipmentPart part) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Part/Part_{}", NameOf(part)));
}

// The pictogram differs from the LoadPartIcon picture by its suffix: Head gives "Part_Head_Picto"
// here and "Part_Head" there.
ResourceLoader::SpritePtr ResourceLoader::LoadPartPictoIcon(Dataset::EquipmentPart part) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Part/Part_{}_Picto", NameOf(part)));
}

ResourceLoader::SpritePtr ResourceLoader::LoadGradeBackground(Dataset::EquipmentGrade grade) {
    return Load<engine::Sprite>(fmt::format("Sprites/Background/Grade/GradeBackground_{}", NameOf(grade)));
}

// The part comes as free text, so a caller can name pictures that do not match an EquipmentPart
// member.
ResourceLoader::SpritePtr ResourceLoader::LoadEquipmentPreviewSprite(std::string_view conceptName,
                                                                     std::string_view partText) {
    return Load<engine::Sprite>(fmt::format("Sprites/Equipment/UI/{}_{}", conceptName, partText));
}

ResourceLoader::SpritePtr ResourceLoader::LoadEquipmentIcon(std::string_view conceptName, Dataset::EquipmentPart part) {
    // The head has an icon of its own: concept "chef" gives
    // "Sprites/Equipment/Icon/chef_Head_Icon". Other parts reuse the preview picture under
    // "Sprites/Equipment/UI/", named by concept and part.
    if (part == Dataset::EquipmentPart::Head) {
        return Load<engine::Sprite>(fmt::format("Sprites/Equipment/Icon/{}_{}_Icon", conceptName, "Head"));
    }
    return LoadEquipmentPreviewSprite(conceptName, NameOf(part));
}

ResourceLoader::SpritePtr ResourceLoader::LoadEquipmentSprite(std::string_view name) {
    return Probe<engine::Sprite>(fmt::format("Sprites/Equipment/InGame/{}", name));
}

ResourceLoader::SpritePtr ResourceLoader::LoadArisePackageIcon(std::string_view key) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Package/Icon_{}", key));
}

ResourceLoader::SpritePtr ResourceLoader::LoadEventIcon(std::string_view key) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Event/Icon_{}", key));
}

ResourceLoader::SpritePtr ResourceLoader::LoadCommonIcon(std::string_view key) {
    return Load<engine::Sprite>(fmt::format("Sprites/Icon/Common/Icon_{}", key));
}

// Chapter pictures live under "Chapter/" and not "Sprites/", and title, background and selection
// each have their own folder and file prefix.
ResourceLoader::SpritePtr ResourceLoader::LoadChapterTitleImage(std::string_view chapterKey) {
    return Load<engine::Sprite>(fmt::format("Chapter/Title/Ui_Map_Title_{}", chapterKey));
}

ResourceLoader::SpritePtr ResourceLoader::LoadChapterBackground(std::string_view chapterKey) {
    return Load<engine::Sprite>(fmt::format("Chapter/Background/Background_Map_{}", chapterKey));
}

ResourceLoader::SpritePtr ResourceLoader::LoadChapterSelectSprite(std::string_view chapterKey) {
    return Load<engine::Sprite>(fmt::format("Chapter/Select/Select_{}", chapterKey));
}

ResourceLoader::TilePtr ResourceLoader::LoadTile(std::string_view key) {
    return Load<engine::TileAsset>(fmt::format("Tile/Map/{}", key));
}

ResourceLoader::TilePtr ResourceLoader::LoadGuideTile(bool positive) {
    // Gives "Tile/Guide/positiveTile" or "Tile/Guide/negativeTile", with the lower-case first
    // letter that exact path comparison requires.
    return Load<engine::TileAsset>(fmt::format("Tile/Guide/{}Tile", positive ? "positive" : "negative"));
}

ResourceLoader::AudioPtr ResourceLoader::LoadAudio(AudioName name) {
    return Load<engine::AudioClip>(fmt::format("Sounds/{}", NameOf(name)));
}

// Returns the layout as a raw text asset; parsing it is up to the caller.
ResourceLoader::TextPtr ResourceLoader::LoadStageData(std::string_view stageKey) {
    return Load<engine::TextAsset>(fmt::format("Tables/stage/{}", stageKey));
}

std::string_view ResourceLoader::EquipmentKeyOfReward(std::string_view rewardKey) {
    // Cuts at the first underscore: "hat_3" gives "hat", and "red_hat_2" gives just "red". Without
    // an underscore find returns npos and the whole key comes back. The result is a view into
    // rewardKey, so the text behind it must outlive the result.
    return rewardKey.substr(0, rewardKey.find('_'));
}

// Sends the key to the icon folder that suits the reward type. Equipment and uniforms have no icon
// here and yield null, so callers must handle those two types themselves.
ResourceLoader::SpritePtr ResourceLoader::LoadRewardIconExceptEquipment(std::string_view key,
                                                                        Dataset::RewardType type) {
    switch (type) {
        case Dataset::RewardType::Currency:
            return LoadCurrencyIcon(key);
        case Dataset::RewardType::Item:
            return LoadItemIcon(key);
        case Dataset::RewardType::Customer:
            return LoadSpecialCustomerSprite(key);
        // Listed by name instead of under a default, so a compiler that checks enum switches can
        // point out a newly added reward type.
        case Dataset::RewardType::Equipment:
        case Dataset::RewardType::Uniform:
            break;
    }
    return nullptr;
}
