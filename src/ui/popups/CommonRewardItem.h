#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Object.h"
#include "foundation/data/RewardData.h"
#include "foundation/data/RewardType.h"
#include "ui/framework/UIBase.h"

#include <array>
#include <string_view>

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace UI {

// One reward in a list or a reveal: an icon with its amount, an equipment piece on its grade background with its
// part, or a uniform's head and body. A tap on a currency or an item opens its info popup.
class CommonRewardItem : public UIBase {
public:
    // The types drawn by their own groups instead of the icon and amount.
    static constexpr std::array<Dataset::RewardType, 2> disableCommonTypes{Dataset::RewardType::Equipment,
                                                                           Dataset::RewardType::Uniform};

    std::string_view TypeName() const override { return "CommonRewardItem"; }
    static const engine::FieldList<CommonRewardItem>& Fields();

    void Bind(const Dataset::RewardData& reward);

    const Dataset::RewardData& Reward() const { return rewardData; }
    engine::Image* Icon() const;

protected:
    void Awake() override;
    void DeclareFields(FieldTable& table) override;

private:
    void BindEquipment();
    void BindUniform();
    void OnTap() const;

    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::RectTransform> equipmentGroup;
    engine::Ref<engine::Image> gradeBackground;
    engine::Ref<engine::Image> partIcon;
    engine::Ref<engine::Image> equipmentImage;
    engine::Ref<engine::RectTransform> uniformGroup;
    engine::Ref<engine::Image> uniformHead;
    engine::Ref<engine::Image> uniformBody;
    Dataset::RewardData rewardData;
};

} // namespace UI
