/*
 * Shows short pop-up messages through the UI manager. The fixed messages hand a localisation key
 * down to ShowCommon, which obtains the toast and then binds text, icon, theme and duration to it.
 * ShowNotReady obtains its toast the same way but binds literal text.
 */
#include "ui/popups/ToastUtil.h"

#include "engine/render/Sprite.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonToast.h"

#include <string>
#include <utility>

namespace UI {
namespace {

// Null when there is no manager or Show returns null, so callers test the result before binding.
CommonToast* ShowToast() {
    UIManager* manager = UIManager::Instance();
    return manager != nullptr ? manager->Show<CommonToast>() : nullptr;
}

// The null icon becomes an empty shared_ptr, so these toasts carry no sprite.
CommonToast* ShowPlain(std::string_view key) {
    return ToastUtil::ShowCommon(key, nullptr, ToastTheme::Brown_Cream_Cream);
}

} // namespace

CommonToast* ToastUtil::ShowCommon(std::string_view text, std::shared_ptr<const engine::Sprite> iconSprite,
                                   ToastTheme theme) {
    CommonToast* toast = ShowToast();
    if (toast != nullptr) {
        toast->Bind(text, std::move(iconSprite), theme, kToastSeconds);
    }
    return toast;
}

CommonToast* ToastUtil::ShowNotEnough() {
    return ShowPlain("NotEnough");
}

CommonToast* ToastUtil::ShowNotEnoughCoin() {
    return ShowPlain("NotEnoughCoin");
}

CommonToast* ToastUtil::ShowAlreadyUsedItem() {
    return ShowPlain("AlreadyUsedItem");
}

CommonToast* ToastUtil::ShowBuyComplete() {
    return ShowPlain("BuyComplete");
}

CommonToast* ToastUtil::ShowFailAds() {
    return ShowPlain("FailAdsToastText");
}

CommonToast* ToastUtil::ShowLimitBuy() {
    return ShowPlain("limitBuyToastText");
}

CommonToast* ToastUtil::ShowFailInternet() {
    return ShowPlain("failInternetText");
}

CommonToast* ToastUtil::ShowNotReady() {
    CommonToast* toast = ShowToast();
    if (toast != nullptr) {
        // A finished sentence rather than a key, hence BindLocalizedText instead of Bind.
        toast->BindLocalizedText("아직 개발중인 컨텐츠입니다.", nullptr, ToastTheme::Brown_Cream_Cream, kToastSeconds);
    }
    return toast;
}

} // namespace UI
