/*
 * Adds the confirm button's setters to the common builder. The explicit constructor continues on a
 * model that already exists, while the default one leaves the model to the base class.
 */
#pragma once

#include "ui/popups/CommonPopupBuilder.h"

#include <functional>
#include <memory>
#include <string>

namespace UI {

// The confirm button of a single-button popup.
class CommonPopupSingleButtonBuilder : public CommonPopupBuilder {
public:
    CommonPopupSingleButtonBuilder() = default;
    explicit CommonPopupSingleButtonBuilder(std::shared_ptr<CommonPopupModel> over);

    CommonPopupSingleButtonBuilder& SetButtonText(std::string text);
    CommonPopupSingleButtonBuilder& SetButtonAction(std::function<void()> action);
};

} // namespace UI
