/*
 * Turns a few standard requests (plain message, item or currency info, two choices, not enough
 * gems, an exception) into a CommonPopupModel and puts it on screen. Each function fills the model
 * through the chained builders, and ShowWith then shows the popup and binds the model to it. No
 * state is kept here between calls. Callers must be ready for a null result, which means nothing
 * was shown and no action will run.
 */
#include "ui/popups/CommonPopupHelper.h"

#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/Translator.h"
#include "ui/framework/UIManager.h"
#include "ui/popups/CommonPopup.h"
#include "ui/popups/CommonPopupBuilder.h"

#include <utility>

namespace UI {
namespace {

constexpr std::string_view kGemKey = "gem";

// Bind comes after Show because the popup object is obtained from the manager. A missing manager
// and a failed show both give null, and the model is then dropped without being bound.
CommonPopup* ShowWith(const std::shared_ptr<CommonPopupModel>& model) {
    UIManager* manager = UIManager::Instance();
    CommonPopup* popup = manager != nullptr ? manager->Show<CommonPopup>() : nullptr;
    if (popup != nullptr) {
        popup->Bind(model);
    }
    return popup;
}

} // namespace

CommonPopup* CommonPopupHelper::ShowCommonPopup(const std::string& titleText, const std::string& descriptionText) {
    return ShowWith(CommonPopupBuilder().SetTitleText(titleText).SetDescriptionText(descriptionText).Build());
}

// The two info overloads differ in the icon loader: the row's type decides whether its key is
// looked up as an item or as a currency.
CommonPopup* CommonPopupHelper::ShowCommonInfoPopup(const Dataset::ItemInfoGameData& itemInfo) {
    return ShowWith(CommonPopupBuilder()
                        .SetTitleText(itemInfo.name())
                        .SetDescriptionText(itemInfo.description())
                        .SetIcon(ResourceLoader::LoadItemIcon(itemInfo.key))
                        .Build());
}

CommonPopup* CommonPopupHelper::ShowCommonInfoPopup(const Dataset::CurrencyInfoGameData& currencyInfo) {
    return ShowWith(CommonPopupBuilder()
                        .SetTitleText(currencyInfo.name())
                        .SetDescriptionText(currencyInfo.description())
                        .SetIcon(ResourceLoader::LoadCurrencyIcon(currencyInfo.key))
                        .Build());
}

CommonPopup* CommonPopupHelper::ShowCommonTwoButtonPopup(const std::string& titleText,
                                                         const std::string& descriptionText,
                                                         std::function<void()> positiveAction,
                                                         std::function<void()> negativeAction) {
    // The two empty strings select the overload with labels. They stay blank in the model, which
    // stands for the localised default labels.
    return ShowCommonTwoButtonPopup(titleText, descriptionText, {}, {}, std::move(positiveAction),
                                    std::move(negativeAction));
}

CommonPopup* CommonPopupHelper::ShowCommonTwoButtonPopup(
    const std::string& titleText, const std::string& descriptionText, const std::string& positiveButtonText,
    const std::string& negativeButtonText, std::function<void()> positiveAction, std::function<void()> negativeAction) {
    // ToTwoButton comes last in the chain because the button setters exist only on the builder it
    // returns. Custom labels alone do not make two buttons: with both actions empty, IsTwoButton
    // is false and the popup falls back to its confirm button.
    CommonPopupTwoButtonBuilder builder =
        CommonPopupBuilder().SetTitleText(titleText).SetDescriptionText(descriptionText).ToTwoButton();
    builder.SetPositiveButtonText(positiveButtonText)
        .SetNegativeButtonText(negativeButtonText)
        .SetPositiveAction(std::move(positiveAction))
        .SetNegativeAction(std::move(negativeAction));
    return ShowWith(builder.Build());
}

CommonPopup* CommonPopupHelper::ShowNotEnoughGemPopup() {
    // The title, icon and close button are set before ToSingleButton, which hands over to the
    // builder that has SetButtonText.
    CommonPopupSingleButtonBuilder builder = CommonPopupBuilder()
                                                 .SetTitleText(Utils::Translator::Get("notEnoughGemTitle"))
                                                 .SetDescriptionText(Utils::Translator::Get("notEnoughGemDesc"))
                                                 .SetIcon(ResourceLoader::LoadCurrencyIcon(kGemKey))
                                                 .SetShowHideButton(true)
                                                 .ToSingleButton();
    // The button's action opens the store (StoreUI: shown and bound unless open, then scrolled to its top) once
    // the store screen exists; until then the button only closes the popup.
    builder.SetButtonText(Utils::Translator::Get("goToStoreText"));
    return ShowWith(builder.Build());
}

CommonPopup* CommonPopupHelper::ShowException(const std::exception& e) {
    // The text of what() is copied into a string for the translator, so the popup does not depend
    // on the exception outliving this call.
    return ShowCommonPopup(Utils::Translator::Get("exceptionErrorTitle"),
                           Utils::Translator::Get("exceptionErrorDesc", {std::string(e.what())}));
}

} // namespace UI
