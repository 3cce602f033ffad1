#pragma once

#include "ui/popups/ToastTheme.h"

#include <memory>
#include <string_view>

namespace engine {
struct Sprite;
}

namespace UI {

class CommonToast;

// The standard toasts, each shown for 1.5 s of scaled time. Each returns the toast, or null when it could not be
// shown (the manager logged why).
class ToastUtil {
public:
    static constexpr float kToastSeconds = 1.5f;

    ToastUtil() = delete;

    // `text` is a localisation key.
    static CommonToast* ShowCommon(std::string_view text, std::shared_ptr<const engine::Sprite> iconSprite,
                                   ToastTheme theme);
    static CommonToast* ShowNotEnough();
    static CommonToast* ShowNotEnoughCoin();
    static CommonToast* ShowAlreadyUsedItem();
    static CommonToast* ShowBuyComplete();
    // A rewarded advertisement did not complete.
    static CommonToast* ShowFailAds();
    static CommonToast* ShowLimitBuy();
    static CommonToast* ShowFailInternet();
    // Content still being made; the text is shown as it is, untranslated.
    static CommonToast* ShowNotReady();
};

} // namespace UI
