#pragma once

#include "engine/render/Sprite.h"
#include "foundation/util/WeightRandom.h"
#include "stage/input/ITouchable.h"
#include "stage/jobs/ProductState.h"
#include "stage/structures/MergeableSpriteManager.h"
#include "stage/structures/StructureBase.h"

#include <vector>

namespace engine {
class SpriteRenderer;
}

class CraftingStation;
class EmployeeBase;

namespace Dataset {
struct StageProductData;
}

// The station of one product of the stage (its customKey), with the crafting stations laid out as its children.
// Its level is saved per stage and product; level 0 is locked. Every grade ("UPGRADE_STATION_ADD_GRADE" levels)
// grants gems and may reveal a crafting station; the level share of the target level adds order-count options.
class UpgradeStation : public StructureBase, public ITouchable {
public:
    using OrderCountEntry = Utils::WeightRandom::WeightData<int>;

    std::string_view TypeName() const override { return "UpgradeStation"; }
    static const engine::FieldList<UpgradeStation>& Fields();

    // The level is read from the save of the running stage; 0 (locked) when no stage is running.
    void Init(const EditorStructureData& structureData) override;
    // A crafting station, hidden; shown at once when the station is unlocked and its grade reaches the child.
    void SetChild(StructureBase* structure) override;

    const std::string& ProductKey() const { return customKey; }
    int Level() const { return level; }
    bool IsUnlocked() const { return isUnlocked; }
    // The stage's target level; 0 when no stage is running.
    int MaxLevel() const;
    // At or above the target level: a level read from an older save (or a lowered target) counts as the maximum.
    bool IsMaxLevel() const;
    // The running stage's product row of this key; null when no stage is running or the row is missing.
    const Dataset::StageProductData* ProductData() const { return productData; }
    std::vector<CraftingStation*> CraftingStationList() const;
    std::vector<CraftingStation*> UnlockedCraftingStations() const;
    const std::vector<OrderCountEntry>& ProductOrderCountWeightList() const { return productOrderCountWeightList; }
    const MergeableSpriteManager& MergeableManager() const { return mergeableManager; }

    // floor(Level / "UPGRADE_STATION_ADD_GRADE"); 0 when that constant is not positive.
    int GetGrade() const;
    double GetLevelUpPrice() const;
    // The price a customer pays for a product this employee made: the stats' price (with its perfect-make roll),
    // doubled when ads-free or boosted, doubled again under double earnings, times five under five-fold earnings.
    double GetPrice(const EmployeeBase* employee) const;
    // The price without employee, roll or buffs: what the bubble shows and revenue estimates use.
    double GetPriceWithoutEmployee() const;
    float GetRequireTime(const EmployeeBase* employee) const;
    float GetRequireTimeWithoutEmployee() const;
    // The product an employee has just made, its price fixed now.
    ProductState GetProduct(const EmployeeBase* employee) const;
    // How many units a customer orders: a weighted pick of the options, never fewer than 1.
    int GetRandomProductOrderCount() const;
    // The first shown crafting station no make job holds, or null.
    CraftingStation* GetUseableCraftingStation() const;

    // One level up, with the grade-rise rewards, the save and the progress values. False, with nothing changed,
    // at the maximum level or without a product row: a held level-up button cannot pass the target.
    bool LevelUp();
    // The player paid the unlock price: the product becomes orderable, the station goes to level 1 and its first
    // crafting station comes in an unlock box. A station already unlocked is left alone.
    void Unlock();
    // The first crafting station not yet unlocked gets its unlock box; nothing when all are unlocked.
    void UnlockCraftingStation();
    // A crafting station was revealed (at load, or when its box opened).
    void OnUnlockedCraftingStation(CraftingStation* station);
    // The notices over the station, on every coin change.
    void RefreshNoti();
    // Opens or closes the upgrade bubble over this station.
    void OnTouch() override;
    int Priority() const override { return FirstModelSortingOrder(); }

    engine::SpriteRenderer* AddNoti() const;
    engine::SpriteRenderer* LevelUpNoti() const;
    engine::SpriteRenderer* ProductIcon() const;
    engine::SpriteRenderer* IconBackground() const;

protected:
    void Awake() override;

private:
    void CalcProductOrderCountWeights();
    // How many children, in list order, the current grade shows at load.
    int UnlockedChildCountAtLoad(int childCount) const;
    void ShowUnlockedLook();

    engine::SpritePtr unlockedSprite;
    engine::Ref<engine::SpriteRenderer> addNoti;
    engine::Ref<engine::SpriteRenderer> levelUpNoti;
    engine::Ref<engine::SpriteRenderer> productIcon;
    engine::Ref<engine::SpriteRenderer> iconBackground;
    MergeableSpriteManager mergeableManager;
    std::vector<OrderCountEntry> productOrderCountWeightList;
    int level = 0;
    bool isUnlocked = false;
    const Dataset::StageProductData* productData = nullptr;
    std::vector<engine::Ref<CraftingStation>> craftingStations;
};
