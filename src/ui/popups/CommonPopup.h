#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Object.h"
#include "ui/framework/UI.h"
#include "ui/popups/CommonPopupModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace UI {

class CustomButton;

// The shared message popup: a title, a description, an optional icon and either one confirm button or a
// positive/negative pair. One object serves every popup; each Bind replaces the model and the buttons' listeners.
// A button runs its action, then hides the popup, unless the action opened this popup again (a popup that leads
// to another): that newer one stays open.
class CommonPopup : public UI {
public:
    static std::string PrefabPath() { return "Common/CommonPopup"; }

    std::string_view TypeName() const override { return "CommonPopup"; }
    static const engine::FieldList<CommonPopup>& Fields();

    void Bind(std::shared_ptr<CommonPopupModel> model);
    const CommonPopupModel* Model() const { return model.get(); }

protected:
    void Start() override;
    void DeclareFields(FieldTable& table) override;

private:
    // The action, then Hide() for the show and bind it was set up for.
    std::function<void()> ActThenHide(std::function<void()> action);

    engine::Ref<engine::Button> customBlocker;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::RectTransform> twoButtonGroup;
    engine::Ref<CustomButton> negativeButton;
    engine::Ref<engine::Text> negativeText;
    engine::Ref<CustomButton> positiveButton;
    engine::Ref<engine::Text> positiveText;
    engine::Ref<CustomButton> confirmButton;
    engine::Ref<engine::Text> confirmText;

    std::shared_ptr<CommonPopupModel> model;
    uint64_t bindCount = 0;
};

} // namespace UI
