#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Dataset {
struct CurrencyInfoGameData;
struct ItemInfoGameData;
} // namespace Dataset

namespace UI {

class CommonPopup;

// The standard popups, each shown through the screen manager and bound at once. Each returns the popup, or null
// when it could not be shown (the manager logged why).
class CommonPopupHelper {
public:
    CommonPopupHelper() = delete;

    // A title, a description and one button with the default label and no action.
    static CommonPopup* ShowCommonPopup(const std::string& titleText, const std::string& descriptionText);
    // The row's name, description and icon, with one button.
    static CommonPopup* ShowCommonInfoPopup(const Dataset::ItemInfoGameData& itemInfo);
    static CommonPopup* ShowCommonInfoPopup(const Dataset::CurrencyInfoGameData& currencyInfo);
    // Default labels; without either action the popup has the single confirm button.
    static CommonPopup* ShowCommonTwoButtonPopup(const std::string& titleText, const std::string& descriptionText,
                                                 std::function<void()> positiveAction,
                                                 std::function<void()> negativeAction = {});
    static CommonPopup* ShowCommonTwoButtonPopup(const std::string& titleText, const std::string& descriptionText,
                                                 const std::string& positiveButtonText,
                                                 const std::string& negativeButtonText,
                                                 std::function<void()> positiveAction,
                                                 std::function<void()> negativeAction = {});
    // Not enough gems: the gem icon, the close button, and one button that opens the store.
    static CommonPopup* ShowNotEnoughGemPopup();
    // "exceptionErrorTitle", with "exceptionErrorDesc" formatted with the exception's message.
    static CommonPopup* ShowException(const std::exception& e);
};

} // namespace UI
