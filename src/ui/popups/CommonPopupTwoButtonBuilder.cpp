/*
 * Writes the labels and actions of the two buttons into the model held by the base builder, each
 * setter returning the same builder for chaining. The setters can be called in any order, and a
 * repeated call replaces the earlier value.
 */
#include "ui/popups/CommonPopupTwoButtonBuilder.h"

#include <utility>

namespace UI {

CommonPopupTwoButtonBuilder::CommonPopupTwoButtonBuilder(std::shared_ptr<CommonPopupModel> over)
    : CommonPopupBuilder(std::move(over)) {}

CommonPopupTwoButtonBuilder& CommonPopupTwoButtonBuilder::SetPositiveButtonText(std::string text) {
    model->positiveButtonText = std::move(text);
    return *this;
}

// Setting a non-empty action here or in SetNegativeAction is what makes IsTwoButton true.
CommonPopupTwoButtonBuilder& CommonPopupTwoButtonBuilder::SetPositiveAction(std::function<void()> action) {
    model->positiveAction = std::move(action);
    return *this;
}

CommonPopupTwoButtonBuilder& CommonPopupTwoButtonBuilder::SetNegativeButtonText(std::string text) {
    model->negativeButtonText = std::move(text);
    return *this;
}

CommonPopupTwoButtonBuilder& CommonPopupTwoButtonBuilder::SetNegativeAction(std::function<void()> action) {
    model->negativeAction = std::move(action);
    return *this;
}

} // namespace UI
