/*
 * Presents granted rewards through an animated character and closes itself afterwards. The static
 * Show gets the reveal from the manager, binds the position and rewards, and adds the closing
 * callback. When the show animation ends, OnEndedShowAni passes the number of rewards to the
 * character's animator, starts its "receive" animation and hides the reveal once that is over. The
 * rewards must be bound before that point, since the count is taken from them. The same object can
 * be shown again, so Show and Bind reset what an earlier run left behind.
 */
#include "ui/popups/ReceiveUI.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/ExtensionUtil.h"
#include "ui/framework/FieldTable.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonRewardItem.h"

#include <utility>

namespace UI {
namespace {

constexpr std::string_view kReceiveTag = "receive";

} // namespace

const engine::FieldList<ReceiveUI>& ReceiveUI::Fields() {
    static const auto list = engine::FieldList<ReceiveUI>().Include(UI::Fields());
    return list;
}

void ReceiveUI::DeclareFields(FieldTable& table) {
    table.Add("nibbetGroup", nibbetGroup);
    table.Add("lightMask", lightMask);
    table.AddList("commonRewardItemList", commonRewardItemList);
    UI::DeclareFields(table);
}

engine::Animator* ReceiveUI::NibbetGroup() const {
    return nibbetGroup.Get();
}

void ReceiveUI::Awake() {
    UI::Awake();
    mainCamera = engine::Camera::Main();
    commonRewardItems.clear();
    for (const auto& slot : commonRewardItemList) {
        CommonRewardItem* cell = slot ? slot->GetGameObject()->GetComponentInChildren<CommonRewardItem>(true) : nullptr;
        // An entry is added even when the slot or its cell is missing, so that index i here still
        // means slot i of the template.
        commonRewardItems.emplace_back(cell);
    }
}

ReceiveUI* ReceiveUI::Show(engine::Vector3 position, bool shouldFocus, std::vector<Dataset::RewardData> rewards,
                           std::function<void()> callback) {
    UIManager* manager = UIManager::Instance();
    ReceiveUI* reveal = manager != nullptr ? manager->Show<ReceiveUI>() : nullptr;
    if (reveal == nullptr) {
        return nullptr;
    }
    reveal->Bind(position, shouldFocus, std::move(rewards));
    // Added only after a successful show, so a callback belongs to a reveal that is really on
    // screen.
    reveal->AddOnClosed(std::move(callback));
    return reveal;
}

ReceiveUI* ReceiveUI::Show(engine::Vector3 position, bool shouldFocus, const Dataset::RewardData& rewardData,
                           std::function<void()> callback) {
    // The vector is spelled out so that this call picks the list overload and does not come back
    // here.
    return Show(position, shouldFocus, std::vector<Dataset::RewardData>{rewardData}, std::move(callback));
}

void ReceiveUI::Show() {
    UI::Show();
    if (engine::Image* light = lightMask.Get()) {
        // The light stays off during the show animation and is switched on in OnEndedShowAni.
        // Without this a reused reveal would open with the light of its last run.
        light->GetGameObject()->SetActive(false);
    }
    if (engine::Animator* nibbet = nibbetGroup.Get()) {
        nibbet->Rebind();
    }
}

void ReceiveUI::Bind(engine::Vector3 position, bool shouldFocus, std::vector<Dataset::RewardData> rewards) {
    rewardDatas = std::move(rewards);
    if (engine::Animator* nibbet = nibbetGroup.Get()) {
        engine::Transform* character = nibbet->GetTransform();
        if (shouldFocus) {
            // The parent marks the resting place. Taking its position undoes an offset left by an
            // earlier bind without focus.
            if (engine::Transform* rest = character->Parent()) {
                character->SetPosition(rest->Position());
            }
        } else {
            // The camera found in Awake may be gone by now, so it is looked up again when the
            // reference is empty.
            if (!mainCamera) {
                mainCamera = engine::Camera::Main();
            }
            const auto* own = dynamic_cast<const engine::RectTransform*>(GetTransform());
            const engine::Vector2 point = Utils::CommonUtil::GetWorldToScreenPosition(mainCamera.Get(), position, own);
            // A RectTransform takes the point as its anchored position; a plain transform takes it
            // as a local position with z at 0.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(character)) {
                rect->SetAnchoredPosition(point);
            } else {
                character->SetLocalPosition({point.x, point.y, 0});
            }
        }
    }
    if (engine::Button* blocker = Blocker()) {
        // With focus the blocker is active; without, it is switched off for this reveal.
        blocker->GetGameObject()->SetActive(shouldFocus);
    }
    for (size_t i = 0; i < commonRewardItems.size(); ++i) {
        CommonRewardItem* cell = commonRewardItems[i].Get();
        // A slot without a cell is passed over together with the reward of the same index, which
        // is not moved on to the next slot.
        if (cell == nullptr) {
            continue;
        }
        // Rewards beyond the slots are granted all the same; the reveal shows what it has room for.
        const bool shown = i < rewardDatas.size();
        if (shown) {
            cell->Bind(rewardDatas[i]);
        }
        // Cells beyond the rewards are hidden, as they may still hold an earlier reveal's content:
        // with 2 rewards and 4 slots, cells 0 and 1 are bound and 2 and 3 switched off.
        cell->GetGameObject()->SetActive(shown);
    }
}

void ReceiveUI::OnEndedShowAni() {
    UI::OnEndedShowAni();
    if (engine::Image* light = lightMask.Get()) {
        light->GetGameObject()->SetActive(true);
    }
    engine::Animator* nibbet = nibbetGroup.Get();
    if (nibbet == nullptr) {
        return;
    }
    // The count is set before the trigger, so it is in place when the animation starts. It is the
    // full number of rewards, not capped at the number of slots.
    nibbet->SetInteger("receiveCount", static_cast<int>(rewardDatas.size()));
    nibbet->SetTrigger("receive");
    // Only the show that started this animation may close the reveal: a reveal shown again meanwhile has its own.
    Utils::ExtensionUtil::WaitAnimWithTag(nibbet, std::string(kReceiveTag),
                                          [self = engine::Ref<ReceiveUI>(this), shown = ShowCount()] {
                                              // If ShowCount was 1 when the wait began and is 2
                                              // when it ends, the values differ and the newer show
                                              // stays open. The Ref check covers a reveal
                                              // destroyed in the meantime.
                                              if (self && self->ShowCount() == shown) {
                                                  self->Hide();
                                              }
                                          });
}

} // namespace UI
