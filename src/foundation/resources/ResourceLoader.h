#pragma once

#include "engine/assets/Resources.h"
#include "foundation/data/EquipmentGrade.h"
#include "foundation/data/EquipmentPart.h"
#include "foundation/data/RewardType.h"
#include "foundation/data/ShopUpgradeType.h"
#include "foundation/resources/AudioName.h"
#include "foundation/resources/EmployeeType.h"
#include "foundation/resources/MaterialName.h"
#include "foundation/resources/ObjectType.h"
#include "foundation/resources/PoolType.h"
#include "foundation/util/Direction.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {
class AudioClip;
class Material;
class ObjectTemplate;
struct Sprite;
struct TextAsset;
struct TileAsset;
} // namespace engine

// The one place that turns a game key into a resource path and loads the asset. Every answer is kept for the
// life of the process, misses too, so each path reaches the engine once and asking again for a missing icon costs
// one lookup. Only the game-data tables and the framework settings are loaded past it.
//
// Keys come from tables, layouts and the server, so every built path goes through the engine's path check before
// anything is read: a key holding "..", a backslash, a leading or doubled "/" or a NUL is refused with a log line
// (once; the refusal is remembered like a miss) and never leaves the content folder. Main thread only.
class ResourceLoader {
public:
    using TemplatePtr = std::shared_ptr<engine::ObjectTemplate>;
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using TilePtr = std::shared_ptr<engine::TileAsset>;
    using AudioPtr = std::shared_ptr<engine::AudioClip>;
    using MaterialPtr = std::shared_ptr<engine::Material>;
    using TextPtr = std::shared_ptr<engine::TextAsset>;

    ResourceLoader() = delete;

    // The asset of kind T at path, from the cache or, on the first ask, from the engine; null for a miss. Asking
    // for a path already loaded as another kind is a programming error (std::logic_error).
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, &AskEngine<T>));
    }
    // Load for a path that is one guess of a search, where a miss is expected: it writes no log line.
    template <class T> static std::shared_ptr<T> Probe(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, &AskEngineIfThere<T>));
    }

    // Empties the cache (nothing in the game calls it: assets stay loaded across stages and restarts).
    static void ResetCache();
    // Whether the path has an entry, found or missed.
    static bool IsCached(std::string_view path);

    static MaterialPtr LoadMaterial(MaterialName name);

    static TemplatePtr LoadCustomer();
    static TemplatePtr LoadSpecialCustomer();
    static TemplatePtr LoadEmployee(EmployeeType type);
    static TemplatePtr LoadStageStructure(ObjectType type);
    static TemplatePtr LoadStageEditStructure(ObjectType type);
    static TemplatePtr LoadUnlockBox(PoolType type);
    static TemplatePtr LoadEffect(PoolType type);
    static TemplatePtr LoadArisePackagePrefab(std::string_view packageKey);
    static TemplatePtr LoadEventMainIllust(std::string_view eventKey, int pageIndex);
    static TemplatePtr LoadStorePackageItem(std::string_view key);
    static TemplatePtr LoadMainEventButton(std::string_view key);
    static TemplatePtr LoadMainPackageButton(std::string_view key);

    static SpritePtr LoadProductSprite(std::string_view productKey);
    static SpritePtr LoadTableSprite(std::string_view key, Direction direction);
    static SpritePtr LoadChairSprite(std::string_view key, Direction direction);
    static SpritePtr LoadCraftingStationSprite(std::string_view key, Direction direction);
    static SpritePtr LoadUpgradeStationSprite(std::string_view key);
    // The character part and equipment overlay loaders serve the renderers' sprite search, which tries several
    // names per part: a miss is quiet.
    static SpritePtr LoadCharacterSprite(std::string_view name);
    static SpritePtr LoadCharacterFrontHead(std::string_view key);
    static SpritePtr LoadStageStructureSprite(std::string_view path);
    static SpritePtr LoadTempSprite();
    static SpritePtr LoadCurrencyIcon(std::string_view currencyKey);
    static SpritePtr LoadCoinIcon();
    static SpritePtr LoadItemIcon(std::string_view itemKey);
    static SpritePtr LoadShopUpgradeIcon(Dataset::ShopUpgradeType type);
    static SpritePtr LoadSpecialCustomerSprite(std::string_view key);
    static SpritePtr LoadStoreItemSprite(std::string_view path);
    static SpritePtr LoadPartIcon(Dataset::EquipmentPart part);
    static SpritePtr LoadPartPictoIcon(Dataset::EquipmentPart part);
    static SpritePtr LoadGradeBackground(Dataset::EquipmentGrade grade);
    static SpritePtr LoadEquipmentPreviewSprite(std::string_view conceptName, std::string_view partText);
    // A Head piece has its own icon; the other parts show their preview sprite.
    static SpritePtr LoadEquipmentIcon(std::string_view conceptName, Dataset::EquipmentPart part);
    static SpritePtr LoadEquipmentSprite(std::string_view name);
    static SpritePtr LoadArisePackageIcon(std::string_view key);
    static SpritePtr LoadEventIcon(std::string_view key);
    static SpritePtr LoadCommonIcon(std::string_view key);
    static SpritePtr LoadChapterTitleImage(std::string_view chapterKey);
    static SpritePtr LoadChapterBackground(std::string_view chapterKey);
    static SpritePtr LoadChapterSelectSprite(std::string_view chapterKey);

    static TilePtr LoadTile(std::string_view key);
    static TilePtr LoadGuideTile(bool positive);
    static AudioPtr LoadAudio(AudioName name);
    // The stage layout file "Tables/stage/" + key.
    static TextPtr LoadStageData(std::string_view stageKey);

    // The forms that read an equipment row take any row with the table's concept (the member conceptName, since
    // `concept` is a keyword) and `partType`, and the key
    // forms look the row up in the table given as EquipmentTable (a row class with a static Get by key), so they
    // bind to the equipment table's row class unchanged.
    template <class EquipmentRow> static SpritePtr LoadEquipmentPreviewSprite(const EquipmentRow& row) {
        return LoadEquipmentPreviewSprite(row.conceptName, engine::EnumToName(row.partType));
    }
    template <class EquipmentRow> static SpritePtr LoadEquipmentIcon(const EquipmentRow& row) {
        return LoadEquipmentIcon(row.conceptName, row.partType);
    }
    // Null, after the table's own log line, for a key without a row.
    template <class EquipmentTable> static SpritePtr LoadEquipmentIcon(std::string_view equipmentKey) {
        const auto* row = EquipmentTable::Get(std::string(equipmentKey));
        return row != nullptr ? LoadEquipmentIcon(*row) : nullptr;
    }

    // Currency, Item, Customer and Equipment rewards have icons; Uniform and unknown kinds have none. An equipment
    // reward key is "K_Rare" or "K_Rare_2" (key, grade, merge count), so its icon is that of the equipment K.
    template <class EquipmentTable> static SpritePtr LoadRewardIcon(std::string_view key, Dataset::RewardType type) {
        if (type == Dataset::RewardType::Equipment) {
            return LoadEquipmentIcon<EquipmentTable>(EquipmentKeyOfReward(key));
        }
        return LoadRewardIconExceptEquipment(key, type);
    }
    // The same for a reward record (its `key` and `type`).
    template <class EquipmentTable, class Reward> static SpritePtr LoadRewardIcon(const Reward& reward) {
        return LoadRewardIcon<EquipmentTable>(reward.key, reward.type);
    }

    // The equipment key of an equipment reward key: the text before the first "_".
    static std::string_view EquipmentKeyOfReward(std::string_view rewardKey);
    static SpritePtr LoadRewardIconExceptEquipment(std::string_view key, Dataset::RewardType type);

private:
    using EngineLoad = std::shared_ptr<void> (*)(std::string_view path);

    template <class T> static std::shared_ptr<void> AskEngine(std::string_view path) {
        return engine::Resources::Load<T>(path);
    }
    template <class T> static std::shared_ptr<void> AskEngineIfThere(std::string_view path) {
        return engine::Resources::Exists<T>(path) ? engine::Resources::Load<T>(path) : nullptr;
    }
    static std::shared_ptr<void> LoadErased(const std::type_info& type, std::string_view path, EngineLoad load);
};
