#pragma once

#include "ui/popups/CommonPopupModel.h"

#include <memory>
#include <string>

namespace UI {

class CommonPopupSingleButtonBuilder;
class CommonPopupTwoButtonBuilder;

// Assembles a CommonPopupModel. The button builders it hands out write to the same model.
class CommonPopupBuilder {
public:
    CommonPopupBuilder();
    explicit CommonPopupBuilder(std::shared_ptr<CommonPopupModel> model);
    virtual ~CommonPopupBuilder() = default;

    CommonPopupBuilder& SetTitleText(std::string text);
    CommonPopupBuilder& SetDescriptionText(std::string text);
    CommonPopupBuilder& SetShowHideButton(bool show);
    CommonPopupBuilder& SetIcon(std::shared_ptr<const engine::Sprite> sprite);

    CommonPopupSingleButtonBuilder ToSingleButton() const;
    CommonPopupTwoButtonBuilder ToTwoButton() const;
    std::shared_ptr<CommonPopupModel> Build() const { return model; }

protected:
    std::shared_ptr<CommonPopupModel> model;
};

} // namespace UI

// The button builders, so ToSingleButton and ToTwoButton can be used with this header alone.
#include "ui/popups/CommonPopupSingleButtonBuilder.h"
#include "ui/popups/CommonPopupTwoButtonBuilder.h"
