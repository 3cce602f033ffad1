/*
 * Adds label and action setters for two buttons to the common builder. The explicit constructor
 * continues on a model that already exists. Choosing this builder does not by itself give two
 * buttons, since the model decides that from its actions.
 */
#pragma once

#include "ui/popups/CommonPopupBuilder.h"

#include <functional>
#include <memory>
#include <string>

namespace UI {

// The positive and negative buttons of a two-button popup.
class CommonPopupTwoButtonBuilder : public CommonPopupBuilder {
public:
    CommonPopupTwoButtonBuilder() = default;
    explicit CommonPopupTwoButtonBuilder(std::shared_ptr<CommonPopupModel> over);

    CommonPopupTwoButtonBuilder& SetPositiveButtonText(std::string text);
    CommonPopupTwoButtonBuilder& SetPositiveAction(std::function<void()> action);
    CommonPopupTwoButtonBuilder& SetNegativeButtonText(std::string text);
    CommonPopupTwoButtonBuilder& SetNegativeAction(std::function<void()> action);
};

} // namespace UI
