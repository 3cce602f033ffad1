/*
 * Draws one reward in a cell and answers taps on it. Bind stores the reward, then picks one of
 * three looks by its type: the common icon with an amount, the equipment group, or the uniform
 * group, and hides the parts that do not belong. The helpers and OnTap read the stored reward
 * rather than taking it as an argument, so a cell can be bound again and again and a tap concerns
 * the latest reward. Absent image, text or group references are skipped.
 */
#include "ui/popups/CommonRewardItem.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/UniformInfoGameData.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/ExtensionUtil.h"
#include "game/services/UniformService.h"
#include "ui/framework/FieldTable.h"
#include "ui/popups/CommonPopupHelper.h"

#include <algorithm>
#include <string>

namespace UI {
namespace {

using Dataset::RewardType;

void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(shown);
    }
}

void SetSprite(engine::Image* image, ResourceLoader::SpritePtr sprite) {
    if (image != nullptr) {
        image->SetSprite(std::move(sprite));
    }
}

// "K_Rare" or "K_Rare_2": the equipment key and the grade name.
std::pair<std::string_view, std::string_view> SplitEquipmentKey(std::string_view key) {
    // For "K_Rare_2" the first underscore is at 1, the rest is "Rare_2", and cutting that at its
    // own underscore leaves "Rare". The equipment key itself must therefore hold no underscore. A
    // key without one gives an empty grade. Both results are views into the key passed in and live
    // only as long as it does.
    const size_t first = key.find('_');
    if (first == std::string_view::npos) {
        return {key, {}};
    }
    std::string_view grade = key.substr(first + 1);
    grade = grade.substr(0, grade.find('_'));
    return {key.substr(0, first), grade};
}

} // namespace

// The list is empty because the cell's references are declared in DeclareFields instead.
const engine::FieldList<CommonRewardItem>& CommonRewardItem::Fields() {
    static const engine::FieldList<CommonRewardItem> list;
    return list;
}

void CommonRewardItem::DeclareFields(FieldTable& table) {
    using Presence = FieldTable::Presence;
    table.Add("iconImage", iconImage);
    table.Add("amountText", amountText);
    // The two groups are optional, so a template may leave them out; Bind then has nothing to
    // switch for them.
    table.Add("equipmentGroup", equipmentGroup, Presence::Optional);
    table.Add("gradeBackground", gradeBackground);
    table.Add("partIcon", partIcon);
    table.Add("equipmentImage", equipmentImage);
    table.Add("uniformGroup", uniformGroup, Presence::Optional);
    table.Add("uniformHead", uniformHead);
    table.Add("uniformBody", uniformBody);
    UIBase::DeclareFields(table);
}

void CommonRewardItem::Awake() {
    UIBase::Awake();
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener is attached once and reads the reward when tapped, so Bind need not touch
        // it. It holds a Ref and checks it, so a tap arriving after the cell is gone does nothing.
        Utils::ExtensionUtil::SetButtonListener(button, [self = engine::Ref<CommonRewardItem>(this)] {
            if (self) {
                self->OnTap();
            }
        });
    }
}

engine::Image* CommonRewardItem::Icon() const {
    return iconImage.Get();
}

void CommonRewardItem::Bind(const Dataset::RewardData& reward) {
    // Stored first, because BindUniform and BindEquipment read rewardData.
    rewardData = reward;
    // True for the types not listed in disableCommonTypes. A type added to that list also needs
    // its own branch and group below, or the cell has nothing to draw it with.
    const bool common =
        std::find(disableCommonTypes.begin(), disableCommonTypes.end(), reward.type) == disableCommonTypes.end();
    SetShown(iconImage.Get(), common);
    SetShown(amountText.Get(), common);
    if (reward.type == RewardType::Uniform) {
        BindUniform();
    } else if (reward.type == RewardType::Equipment) {
        BindEquipment();
    } else {
        SetSprite(iconImage.Get(), ResourceLoader::LoadRewardIcon<Dataset::EquipmentInfoGameData>(reward));
        // Only currencies and items have a count: an amount of 5 reads "x5". For other types in
        // this branch, such as a customer, the amount text switched on above is hidden again.
        const bool counted = reward.type == RewardType::Currency || reward.type == RewardType::Item;
        if (counted) {
            if (engine::Text* amount = amountText.Get()) {
                amount->SetText(engine::Format::FormatValues("x{0}", {reward.amount}));
            }
        }
        SetShown(amountText.Get(), counted);
    }
    // Both groups are set on every bind, so a cell that showed equipment before does not keep that
    // group when it now shows a currency.
    SetShown(equipmentGroup.Get(), reward.type == RewardType::Equipment);
    SetShown(uniformGroup.Get(), reward.type == RewardType::Uniform);
}

void CommonRewardItem::BindUniform() {
    const std::string conceptName =
        UniformService::GetConcept(Dataset::UniformInfoGameData::Get(rewardData.key), JobType::Serve);
    ResourceLoader::SpritePtr head = ResourceLoader::LoadEquipmentPreviewSprite(conceptName, "Head");
    // A uniform without a "Head" preview falls back to its "Head_Cover" one.
    if (!head) {
        head = ResourceLoader::LoadEquipmentPreviewSprite(conceptName, "Head_Cover");
    }
    SetSprite(uniformHead.Get(), head);
    SetSprite(uniformBody.Get(), ResourceLoader::LoadEquipmentPreviewSprite(conceptName, "Body"));
}

void CommonRewardItem::BindEquipment() {
    // The two parts are views into rewardData.key, so the reward must not be replaced while this
    // method runs.
    const auto [equipmentKey, gradeName] = SplitEquipmentKey(rewardData.key);
    // The key lookup and the grade lookup are independent: a grade background is still set when
    // the key has no row, and an unknown grade does not stop the part and piece images.
    if (const auto* row = Dataset::EquipmentInfoGameData::Get(equipmentKey)) {
        SetSprite(partIcon.Get(), ResourceLoader::LoadPartIcon(row->partType));
        SetSprite(equipmentImage.Get(), ResourceLoader::LoadEquipmentIcon(*row));
    }
    if (const auto grade = engine::EnumFromName<Dataset::EquipmentGrade>(gradeName)) {
        SetSprite(gradeBackground.Get(), ResourceLoader::LoadGradeBackground(*grade));
    } else {
        engine::Log::Error("CommonRewardItem: equipment reward '{}' names no grade", rewardData.key);
    }
}

void CommonRewardItem::OnTap() const {
    switch (rewardData.type) {
        case RewardType::Currency:
            // The row is looked up at tap time; a key without a row opens no popup.
            if (const auto* row = Dataset::CurrencyInfoGameData::Get(rewardData.key)) {
                CommonPopupHelper::ShowCommonInfoPopup(*row);
            }
            break;
        case RewardType::Item:
            if (const auto* row = Dataset::ItemInfoGameData::Get(rewardData.key)) {
                CommonPopupHelper::ShowCommonInfoPopup(*row);
            }
            break;
        case RewardType::Equipment:
            // The equipment information popup, bound to a new piece of this key and grade, opens here once it
            // exists.
            break;
        // Customers and uniforms have no info popup, so a tap on them does nothing.
        case RewardType::Customer:
        case RewardType::Uniform:
            break;
    }
}

} // namespace UI
