/*
 * Ties one product of the running stage to a level and derives the rest from that level: the
 * grade, the prices, the order-count options and how many crafting stations are shown. Awake finds
 * the child renderers and Init then loads the product row and the saved level. SetChild has to
 * follow Init, because it decides from that row, level and unlocked flag whether a child is shown.
 * Later changes go through LevelUp, which Unlock also uses to reach level 1, and which grants
 * rewards, widens the order options, saves and notifies in that order. Coin changes drive the
 * marks over the station.
 */
#include "stage/structures/UpgradeStation.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/CalculationUtil.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/CustomEventObserver.h"
#include "foundation/util/Observer.h"
#include "game/root/Context.h"
#include "game/services/ItemService.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/StatManager.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/MakeProductInfiniteJob.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/StructureLinks.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Key = Dataset::ConstInfoKey;

// How far above the station the level-up explosion plays.
constexpr float kLevelUpEffectHeight = 0.2f;

// Can be null, so the methods below test the result before they use it.
InGameManager* Manager() {
    return InGameManager::Instance();
}

// Null both without a manager and when the manager has no stage data. The row is looked up afresh
// on every call, so it follows the stage being played.
const Dataset::StageInfoGameData* RunningStage() {
    const InGameManager* manager = Manager();
    return manager != nullptr ? manager->StageData() : nullptr;
}

// The colon is part of the child's name. A missing child and a child without a renderer both give
// null, which Show and the accessors accept.
engine::SpriteRenderer* ChildRenderer(engine::Transform* own, std::string_view name) {
    engine::Transform* child = own->Find(name);
    return child != nullptr ? child->GetGameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Switches the child's whole object, not only its renderer. A reference that is empty or whose
// renderer was destroyed is skipped.
void Show(const engine::Ref<engine::SpriteRenderer>& renderer, bool shown) {
    if (engine::SpriteRenderer* alive = renderer.Get()) {
        alive->GetGameObject()->SetActive(shown);
    }
}

} // namespace

// Built once, on the first call. The renderers are not listed because Awake finds them by child
// name.
const engine::FieldList<UpgradeStation>& UpgradeStation::Fields() {
    static const auto list = engine::FieldList<UpgradeStation>().Add("unlockedSprite", &UpgradeStation::unlockedSprite);
    return list;
}

// Init and RefreshNoti work on these references, so the lookups must come first. A child the
// template lacks leaves its reference empty, and the steps on it are then skipped.
void UpgradeStation::Awake() {
    engine::Transform* own = GetTransform();
    addNoti = ChildRenderer(own, ":addNoti");
    levelUpNoti = ChildRenderer(own, ":levelUpNoti");
    productIcon = ChildRenderer(own, ":productIcon");
    iconBackground = ChildRenderer(own, ":iconBackground");
}

// Null when the child was not found or has been destroyed since, as in the three accessors below.
engine::SpriteRenderer* UpgradeStation::AddNoti() const {
    return addNoti.Get();
}

engine::SpriteRenderer* UpgradeStation::LevelUpNoti() const {
    return levelUpNoti.Get();
}

engine::SpriteRenderer* UpgradeStation::ProductIcon() const {
    return productIcon.Get();
}

engine::SpriteRenderer* UpgradeStation::IconBackground() const {
    return iconBackground.Get();
}

void UpgradeStation::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    // Cleared before the lookup, so that without a stage or a matching row the station ends up
    // locked at level 0.
    productData = nullptr;
    level = 0;
    if (engine::SpriteRenderer* icon = productIcon.Get()) {
        icon->sprite = ResourceLoader::LoadProductSprite(customKey);
    }
    const Dataset::StageInfoGameData* stage = RunningStage();
    if (stage != nullptr) {
        for (const Dataset::StageProductData& product : stage->productDatas) {
            if (product.key == customKey) {
                // Points into the stage's own row, not at a copy, so it is valid only as long as
                // that stage data stays in place.
                productData = &product;
                break;
            }
        }
        if (productData == nullptr) {
            engine::Log::Error("Upgrade station '{}': stage {} has no product of that key; it stays locked", customKey,
                               stage->key);
        } else {
            // A product never saved on this stage reads as 0, which is the locked state.
            level = SaveManager::GetInt(Const::Save::InGame::GetProductLevelKey(stage->key, customKey), 0);
        }
    }
    // Hidden first for both cases; ShowUnlockedLook turns it on again when the saved level is
    // above 0.
    Show(productIcon, false);
    isUnlocked = level > 0;
    // Reads level, so it must come after the save was loaded.
    CalcProductOrderCountWeights();
    if (isUnlocked) {
        ShowUnlockedLook();
    }
    const std::vector<engine::SpriteRenderer*> renderers = ModelRenderers();
    // Model entries and renderers are paired by index, and the shorter list ends the loop.
    for (std::size_t i = 0; i < structureData.modelDatas.size() && i < renderers.size(); ++i) {
        const std::string& path = structureData.modelDatas[i].path;
        if (MergeableSpriteManager::IsMergeableSprite(path)) {
            mergeableManager.SetData(path, structureData.modelDatas[i].cell, renderers[i]);
        }
    }
    mergeableManager.RefreshSprites();
    if (InGameManager* manager = Manager()) {
        // Bound to the station: a destroyed station is skipped and dropped by the event itself.
        manager->OnChangedCoin().Add(this, [this] { RefreshNoti(); });
    }
}

// Leaves the level-up mark alone, since that depends on the coins and is RefreshNoti's decision.
// Without an unlockedSprite the background keeps the sprite it has.
void UpgradeStation::ShowUnlockedLook() {
    Show(productIcon, true);
    Show(addNoti, false);
    if (engine::SpriteRenderer* background = iconBackground.Get(); background != nullptr && unlockedSprite) {
        background->sprite = unlockedSprite;
    }
}

void UpgradeStation::SetChild(StructureBase* structure) {
    auto* station = dynamic_cast<CraftingStation*>(structure);
    if (station == nullptr) {
        engine::Log::Error("Upgrade station {} takes only crafting stations as children", customKey);
        return;
    }
    // Straight on the object: the map builds its grid once every structure is there.
    station->GetGameObject()->SetActive(false);
    station->OnSetParent(this);
    // The child joins the list before it may be unlocked, because its place in the list decides
    // whether the grade reaches it.
    craftingStations.emplace_back(station);
    const int index = static_cast<int>(craftingStations.size()) - 1;
    // The count passed in includes the child just added. With thresholds {2, 5} and grade 2, the
    // second child (index 1) gets min(2, 2) = 2 and is shown, while the third (index 2) gets
    // min(3, 2) = 2 and stays hidden.
    if (isUnlocked && index < UnlockedChildCountAtLoad(index + 1)) {
        station->UnlockImmediate();
    }
}

int UpgradeStation::UnlockedChildCountAtLoad(int childCount) const {
    if (productData == nullptr) {
        return std::min(childCount, 1);
    }
    const std::vector<std::int32_t>& thresholds = productData->additionalStationGrades;
    const int grade = GetGrade();
    if (thresholds.empty()) {
        return std::min(childCount, 1);
    }
    // At the last threshold the count no longer depends on the number of thresholds: with {2, 5},
    // grade 5 and four children all four are shown, where the formula below would give three. This
    // relies on the thresholds being in ascending order.
    if (grade >= thresholds.back()) {
        return childCount;
    }
    // The last threshold at or below the grade: the children up to one past it are shown.
    int last = -1;
    // With thresholds {2, 5, 9} and grade 6, last ends at 1 and three children are shown. Below
    // grade 2 it stays -1, which still leaves the first child.
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] <= grade) {
            last = static_cast<int>(i);
        }
    }
    return std::min(childCount, last + 2);
}

std::vector<CraftingStation*> UpgradeStation::CraftingStationList() const {
    std::vector<CraftingStation*> out;
    // Destroyed stations are left out and the order is kept, so an index in the result can differ
    // from the index in craftingStations.
    for (const auto& station : craftingStations) {
        if (CraftingStation* alive = station.Get()) {
            out.push_back(alive);
        }
    }
    return out;
}

std::vector<CraftingStation*> UpgradeStation::UnlockedCraftingStations() const {
    std::vector<CraftingStation*> out = CraftingStationList();
    // Filters the copy; the station's own list is not changed.
    std::erase_if(out, [](const CraftingStation* station) { return !station->IsUnlocked(); });
    return out;
}

int UpgradeStation::MaxLevel() const {
    const Dataset::StageInfoGameData* stage = RunningStage();
    return stage != nullptr ? stage->completeUpgradeValue : 0;
}

// Without a running stage the maximum is 0, so this is true: LevelUp then refuses and RefreshNoti
// hides both marks.
bool UpgradeStation::IsMaxLevel() const {
    return level >= MaxLevel();
}

int UpgradeStation::GetGrade() const {
    const float perGrade = Dataset::ConstInfoGameData::GetValue(Key::UpgradeStationAddGrade);
    // Written as a negated comparison so that a NaN is caught too, along with zero and negative
    // values, before the division.
    if (!(perGrade > 0)) {
        engine::Log::Error("Upgrade station '{}': UPGRADE_STATION_ADD_GRADE is {}, so no grade is ever reached",
                           customKey, perGrade);
        return 0;
    }
    // With 25 levels per grade, level 24 gives 0.96 and grade 0, level 25 gives grade 1, and level
    // 60 gives 2.4 and grade 2.
    return static_cast<int>(std::floor(static_cast<float>(level) / perGrade));
}

double UpgradeStation::GetLevelUpPrice() const {
    return productData != nullptr ? Utils::CalculationUtil::GetProductLevelUpPrice(*productData, level) : 0;
}

double UpgradeStation::GetPrice(const EmployeeBase* employee) const {
    InGameManager* manager = Manager();
    if (productData == nullptr || manager == nullptr) {
        return 0;
    }
    const double base = Utils::CalculationUtil::GetProductPrice(*productData, level);
    double total = manager->GetStatManager().GetTotalPrice(customKey, base, employee);
    const CoolTimeChecker& buffs = ItemService::CoolTimeChecker();
    const Core::Context* context = Core::Context::Instance();
    // Ads-free and coinBooster share one doubling, so having both does not give four times the
    // price. The other two buffs multiply on top: a total of 10 with everything active becomes 10
    // * 2 * 2 * 5 = 200.
    if ((context != nullptr && context->IsAdsFree()) || buffs.IsActive(CoolTimeType::coinBooster)) {
        total *= 2;
    }
    if (buffs.IsActive(CoolTimeType::earnCoinDouble)) {
        total *= 2;
    }
    if (buffs.IsActive(CoolTimeType::earnCoinFiveRate)) {
        total *= 5;
    }
    return total;
}

double UpgradeStation::GetPriceWithoutEmployee() const {
    InGameManager* manager = Manager();
    if (productData == nullptr || manager == nullptr) {
        return 0;
    }
    return manager->GetStatManager().GetPriceWithoutEmployee(
        customKey, Utils::CalculationUtil::GetProductPrice(*productData, level));
}

float UpgradeStation::GetRequireTime(const EmployeeBase* employee) const {
    InGameManager* manager = Manager();
    if (productData == nullptr || manager == nullptr) {
        return 0;
    }
    // The base time comes from the row alone. Unlike the price it takes no level, so levelling up
    // does not change it.
    return manager->GetStatManager().GetTotalRequireTime(
        customKey, Utils::CalculationUtil::GetProductRequireTime(*productData), employee);
}

float UpgradeStation::GetRequireTimeWithoutEmployee() const {
    InGameManager* manager = Manager();
    if (productData == nullptr || manager == nullptr) {
        return 0;
    }
    return manager->GetStatManager().GetRequireTimeWithoutEmployee(
        customKey, Utils::CalculationUtil::GetProductRequireTime(*productData));
}

ProductState UpgradeStation::GetProduct(const EmployeeBase* employee) const {
    return ProductState(customKey, GetPrice(employee));
}

// Only ever appends. It resumes at the current size of the list, so Init and every LevelUp can
// call it without adding an option twice.
void UpgradeStation::CalcProductOrderCountWeights() {
    const Dataset::StageInfoGameData* stage = RunningStage();
    if (stage == nullptr) {
        return;
    }
    const std::size_t available = stage->productOrderCountWeights.size();
    // A target of 0 (a broken row) reaches no share, rather than dividing by zero.
    const float share = stage->completeUpgradeValue > 0
                            ? static_cast<float>(level) / static_cast<float>(stage->completeUpgradeValue)
                            : 0.0f;
    // Index n stands for an order of n + 1 units, and index 0 needs no share. With rates 0.2 for n
    // = 1 and 0.5 for n = 2, a share of 0.25 adds orders of 1 and 2 and stops there. The first
    // rate not reached ends the loop, so later options wait even if their own rate is lower.
    for (std::size_t n = productOrderCountWeightList.size(); n < available; ++n) {
        if (n >= 1 &&
            share < Dataset::ConstInfoGameData::GetValue(Key::ProductOrderAdditionalCountRate(static_cast<int>(n)))) {
            break;
        }
        // The weight is read when the pick runs, from the row of the stage being played.
        productOrderCountWeightList.emplace_back(static_cast<int>(n) + 1, [n](const int&) {
            const Dataset::StageInfoGameData* running = RunningStage();
            // The option can outlast the row it was made from, so n is checked again against the
            // row now running; an index it lacks weighs 0.
            if (running == nullptr || n >= running->productOrderCountWeights.size()) {
                return 0;
            }
            return static_cast<int>(running->productOrderCountWeights[n]);
        });
    }
}

int UpgradeStation::GetRandomProductOrderCount() const {
    const int count = Utils::WeightRandom::GetRandom(productOrderCountWeightList);
    if (count < 1) {
        // No option with a weight (an empty or zero weight list): an order of nothing would never complete.
        engine::Log::Error("Upgrade station '{}' has no order-count option with a weight; the customer orders 1",
                           customKey);
        return 1;
    }
    return count;
}

// Scans in child order, so earlier stations are preferred. Nothing is reserved here: a second call
// returns the same station until its state changes.
CraftingStation* UpgradeStation::GetUseableCraftingStation() const {
    for (CraftingStation* station : CraftingStationList()) {
        if (station->IsAvailable() && !station->IsProgress()) {
            return station;
        }
    }
    return nullptr;
}

// Checks no coins and takes no payment, so the caller has to settle GetLevelUpPrice, and must read
// it before this call because the price depends on the level.
bool UpgradeStation::LevelUp() {
    if (productData == nullptr) {
        engine::Log::Error("Upgrade station '{}' has no product row and cannot level up", customKey);
        return false;
    }
    if (IsMaxLevel()) {
        engine::Log::Warning("Upgrade station '{}' is at its maximum level {}", customKey, level);
        return false;
    }
    // Grades are compared across the increment so that the rewards come only on the level that
    // crosses a boundary, for example 24 to 25 with 25 levels per grade.
    const int gradeBefore = GetGrade();
    ++level;
    const int gradeAfter = GetGrade();
    if (gradeAfter > gradeBefore) {
        CustomEventObserver::Progress(CustomObservingEvent::ContinuousUpgradeProduct);
        const auto& thresholds = productData->additionalStationGrades;
        // Thresholds are grades, not levels. With {2, 5} the rise to grade 2 brings the second
        // station, as the first came with Unlock; this matches what UnlockedChildCountAtLoad shows
        // after a reload.
        if (std::find(thresholds.begin(), thresholds.end(), gradeAfter) != thresholds.end()) {
            UnlockCraftingStation();
        }
        // The StructureLinks hooks may be unset, so each is tested before it is called.
        if (StructureLinks::playSound) {
            StructureLinks::playSound(AudioName::Product_Upgrade);
        }
        Utils::CommonUtil::Vibrate();
        // A missing currency costs only the reward; the level-up itself goes on and is saved.
        if (const auto gem = ItemService::GetCurrencyState(Const::Gem)) {
            gem->IncreaseAmount(static_cast<std::int32_t>(Dataset::ConstInfoGameData::GetValue(Key::UpgradeEarnGem)));
        } else {
            engine::Log::Error("Upgrade station '{}': no gem currency to grant the grade reward", customKey);
        }
        if (StructureLinks::hasEvent && StructureLinks::hasEvent() && StructureLinks::eventCurrencyKey) {
            if (const auto eventCurrency = ItemService::GetCurrencyState(StructureLinks::eventCurrencyKey())) {
                eventCurrency->IncreaseAmount(
                    static_cast<std::int32_t>(Dataset::ConstInfoGameData::GetValue(Key::UpgradeEarnEvent)));
            }
        }
    }
    // Has to follow the increment, as the new share may open a further order size.
    CalcProductOrderCountWeights();
    InGameManager* manager = Manager();
    if (const Dataset::StageInfoGameData* stage = RunningStage()) {
        // Saved before OnLevelUp fires, so a listener that reads the save finds the new level.
        SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey(stage->key, customKey), level);
    }
    if (manager != nullptr) {
        manager->OnLevelUp().Invoke();
    }
    // The step from 0 to 1, which Unlock makes, plays no explosion.
    if (level > 1 && StructureLinks::playEffect) {
        StructureLinks::playEffect(PoolType::ExplosionLevelUp,
                                   GetTransform()->Position() + engine::Vector3{0, kLevelUpEffectHeight, 0});
    }
    if (manager != nullptr) {
        Observer::SetValue(ObserveType::LevelUpProductCount, static_cast<float>(manager->GetTotalLevelUpCount()));
        Observer::SetValue(ObserveType::StageCompleteRate, manager->GetCompleteRate());
    }
    Utils::CommonUtil::AnalyticsTutorialEvent(Const::Analytics::TutorialEventKey::ProductLevelUp, customKey, level);
    return true;
}

void UpgradeStation::Unlock() {
    if (isUnlocked) {
        engine::Log::Warning("Upgrade station '{}' is unlocked already", customKey);
        return;
    }
    if (productData == nullptr) {
        engine::Log::Error("Upgrade station '{}' has no product row and cannot be unlocked", customKey);
        return;
    }
    InGameManager* manager = Manager();
    if (Stage* stage = manager != nullptr ? manager->GetStage() : nullptr) {
        stage->UnlockProduct(*productData);
    }
    ShowUnlockedLook();
    // Set before LevelUp, so that listeners of the level-up event already see the station as
    // unlocked. The flag itself is not saved: Init derives it from the level that LevelUp stores.
    isUnlocked = true;
    LevelUp();
    // LevelUp reveals a station only when a threshold grade is reached, so the first one needs its
    // own call.
    UnlockCraftingStation();
    Utils::CommonUtil::AnalyticsTutorialEvent(Const::Analytics::TutorialEventKey::ProductUnlock, customKey, 0);
}

void UpgradeStation::UnlockCraftingStation() {
    // Stops after one station, so each call reveals at most one, in child order.
    for (CraftingStation* station : CraftingStationList()) {
        if (!station->IsUnlocked()) {
            station->Unlock();
            return;
        }
    }
}

void UpgradeStation::OnUnlockedCraftingStation(CraftingStation* station) {
    if (station == nullptr) {
        return;
    }
    mergeableManager.AddStructure(*station);
    // Self-pickup stages stock their tables without orders: each revealed station gets its endless make job.
    InGameManager* manager = Manager();
    const Stage* stage = manager != nullptr ? manager->GetStage() : nullptr;
    // A stage that is not null came from the manager, so the manager needs no second test here.
    if (stage != nullptr && stage->IsSelfPickupMode()) {
        manager->GetJobController().AddJob(std::make_shared<MakeProductInfiniteJob>(this, station));
    }
}

// Shows at most one of the two marks. Within this class only the coin event bound in Init calls
// it, so the marks follow the coins rather than the level.
void UpgradeStation::RefreshNoti() {
    if (IsMaxLevel()) {
        Show(addNoti, false);
        Show(levelUpNoti, false);
        return;
    }
    const InGameManager* manager = Manager();
    const double coins = manager != nullptr ? manager->CoinAmount() : 0;
    if (isUnlocked) {
        // An unlocked station has a product row, because Init and Unlock both require one, so the
        // price of 0 for a missing row does not light this mark.
        Show(levelUpNoti, GetLevelUpPrice() <= coins);
        Show(addNoti, false);
    } else {
        Show(addNoti, productData != nullptr && productData->UnlockPrice() <= coins);
        Show(levelUpNoti, false);
    }
}

// The bubble is shared by the stations: a touch on the one it is bound to closes it, and a touch
// on another moves it there. Only markClickedUpgradeStation is optional; the other bubble calls
// are made untested.
void UpgradeStation::OnTouch() {
    const StructureLinks::UpgradeBubble* bubble = StructureLinks::GetUpgradeBubble();
    if (bubble == nullptr) {
        return;
    }
    UpgradeStation* bound = bubble->boundStation();
    if (bound == this) {
        if (bubble->markClickedUpgradeStation) {
            bubble->markClickedUpgradeStation();
        }
        bubble->hide();
        return;
    }
    // Taken before showAndBind, which binds the bubble to this station. A bubble that was closed
    // opens without the click being marked.
    const bool openForAnother = bound != nullptr;
    bubble->showAndBind(*this);
    if (openForAnother && bubble->markClickedUpgradeStation) {
        bubble->markClickedUpgradeStation();
    }
}
