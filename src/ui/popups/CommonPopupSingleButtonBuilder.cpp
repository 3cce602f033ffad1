/*
 * Writes the confirm button's label and action into the model held by the base builder, returning
 * the same builder so that calls can be chained; a repeated call replaces the earlier value.
 */
#include "ui/popups/CommonPopupSingleButtonBuilder.h"

#include <utility>

namespace UI {

CommonPopupSingleButtonBuilder::CommonPopupSingleButtonBuilder(std::shared_ptr<CommonPopupModel> over)
    : CommonPopupBuilder(std::move(over)) {}

CommonPopupSingleButtonBuilder& CommonPopupSingleButtonBuilder::SetButtonText(std::string text) {
    model->confirmButtonText = std::move(text);
    return *this;
}

CommonPopupSingleButtonBuilder& CommonPopupSingleButtonBuilder::SetButtonAction(std::function<void()> action) {
    model->confirmAction = std::move(action);
    return *this;
}

} // namespace UI
