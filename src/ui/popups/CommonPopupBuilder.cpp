/*
 * Fills a popup model through chained setters. The model is shared, never copied: the button
 * builders and the result of Build refer to the same object, so a setter called after Build still
 * changes what was handed out.
 */
#include "ui/popups/CommonPopupBuilder.h"

#include <utility>

namespace UI {

CommonPopupBuilder::CommonPopupBuilder() : model(std::make_shared<CommonPopupModel>()) {}

// A null model is replaced by a new one, because the setters dereference it unchecked.
CommonPopupBuilder::CommonPopupBuilder(std::shared_ptr<CommonPopupModel> over)
    : model(over ? std::move(over) : std::make_shared<CommonPopupModel>()) {}

CommonPopupBuilder& CommonPopupBuilder::SetTitleText(std::string text) {
    model->titleText = std::move(text);
    return *this;
}

CommonPopupBuilder& CommonPopupBuilder::SetDescriptionText(std::string text) {
    model->descriptionText = std::move(text);
    return *this;
}

CommonPopupBuilder& CommonPopupBuilder::SetShowHideButton(bool show) {
    model->showHideButton = show;
    return *this;
}

CommonPopupBuilder& CommonPopupBuilder::SetIcon(std::shared_ptr<const engine::Sprite> sprite) {
    model->iconSprite = std::move(sprite);
    return *this;
}

CommonPopupSingleButtonBuilder CommonPopupBuilder::ToSingleButton() const {
    return CommonPopupSingleButtonBuilder(model);
}

CommonPopupTwoButtonBuilder CommonPopupBuilder::ToTwoButton() const {
    return CommonPopupTwoButtonBuilder(model);
}

} // namespace UI
