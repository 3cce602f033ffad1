#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/data/RewardData.h"
#include "ui/framework/UI.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Camera;
class Image;
class RectTransform;
} // namespace engine

namespace UI {

class CommonRewardItem;

// The reward reveal: the character presents the granted rewards, one cell each up to the template's number of
// slots, and the reveal closes itself when the character's animation ends. The grant is the caller's
// (ItemService.AddRewards); the reveal only presents it.
class ReceiveUI : public UI {
public:
    static std::string PrefabPath() { return "Directing/ReceiveUI"; }

    std::string_view TypeName() const override { return "ReceiveUI"; }
    static const engine::FieldList<ReceiveUI>& Fields();

    // Shows the reveal, binds it and runs `callback` (when given) once, when it closes. Null when the reveal could
    // not be shown; the callback then never runs.
    static ReceiveUI* Show(engine::Vector3 position, bool shouldFocus, std::vector<Dataset::RewardData> rewardDatas,
                           std::function<void()> callback = {});
    static ReceiveUI* Show(engine::Vector3 position, bool shouldFocus, const Dataset::RewardData& rewardData,
                           std::function<void()> callback = {});

    void Show() override;
    // With focus the character stands at its resting place; without, at the screen point of the world position.
    void Bind(engine::Vector3 position, bool shouldFocus, std::vector<Dataset::RewardData> rewards);
    void OnEndedShowAni() override;

    const std::vector<Dataset::RewardData>& RewardDatas() const { return rewardDatas; }
    const std::vector<engine::Ref<CommonRewardItem>>& CommonRewardItems() const { return commonRewardItems; }
    engine::Animator* NibbetGroup() const;

protected:
    void Awake() override;
    void DeclareFields(FieldTable& table) override;

private:
    engine::Ref<engine::Animator> nibbetGroup;
    engine::Ref<engine::Image> lightMask;
    std::vector<engine::Ref<engine::RectTransform>> commonRewardItemList;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<Dataset::RewardData> rewardDatas;
    std::vector<engine::Ref<CommonRewardItem>> commonRewardItems;
};

} // namespace UI
