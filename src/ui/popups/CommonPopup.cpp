/*
 * Fills one reusable message popup from a model and wires its buttons. Bind takes the model, sets
 * icon, labels and button layout, and gives the visible buttons listeners built by ActThenHide.
 * Each listener remembers the show count and bind count of its Bind, which is how it tells whether
 * the popup is still the one it was made for. Bind therefore belongs after the show: if ShowCount
 * moves on afterwards, the buttons run their actions but no longer hide the popup.
 */
#include "ui/popups/CommonPopup.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/util/ExtensionUtil.h"
#include "foundation/util/Translator.h"
#include "ui/framework/FieldTable.h"
#include "ui/widgets/CanvasUtil.h"
#include "ui/widgets/CustomButton.h"

#include <cctype>
#include <utility>

namespace UI {
namespace {

bool IsBlank(const std::string& text) {
    for (char c : text) {
        // The cast is needed because isspace is undefined for negative values, which bytes of
        // non-ASCII text can be where char is signed. Empty text counts as blank.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

std::string LabelOr(const std::string& text, std::string_view fallbackKey) {
    return IsBlank(text) ? Utils::Translator::Get(fallbackKey) : text;
}

void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->GetGameObject()->SetActive(shown);
    }
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

} // namespace

const engine::FieldList<CommonPopup>& CommonPopup::Fields() {
    static const auto list = engine::FieldList<CommonPopup>().Include(UI::Fields());
    return list;
}

void CommonPopup::DeclareFields(FieldTable& table) {
    // Nothing of the popup uses it; the blocker the binding finds by its fixed name serves.
    table.Add("customBlocker", customBlocker, FieldTable::Presence::Optional);
    table.Add("titleText", titleText);
    table.Add("iconImage", iconImage);
    table.Add("descriptionText", descriptionText);
    table.Add("twoButtonGroup", twoButtonGroup);
    table.Add("negativeButton", negativeButton);
    table.Add("negativeText", negativeText);
    table.Add("positiveButton", positiveButton);
    table.Add("positiveText", positiveText);
    table.Add("confirmButton", confirmButton);
    table.Add("confirmText", confirmText);
    UI::DeclareFields(table);
}

void CommonPopup::Start() {
    // A tap outside the box hides the popup without running any action, even when the close button is hidden.
    if (engine::Button* blocker = Blocker()) {
        // Set once in Start and not tied to a bind, so it hides whichever popup is current when
        // the tap comes.
        Utils::ExtensionUtil::SetButtonListener(blocker, [self = engine::Ref<CommonPopup>(this)] {
            if (self) {
                self->Hide();
            }
        });
    }
}

std::function<void()> CommonPopup::ActThenHide(std::function<void()> action) {
    // The counts are copied now and compared after the action. For example, a listener made at
    // bind 3 whose action calls Bind finds bindCount at 4 and leaves the popup open. The engine
    // reference is tested first because the action may have destroyed the popup.
    return [self = engine::Ref<CommonPopup>(this), action = std::move(action), shown = ShowCount(), bound = bindCount] {
        if (action) {
            action();
        }
        // An action that shows or binds this popup again has made it the next popup: it stays.
        if (self && self->ShowCount() == shown && self->bindCount == bound) {
            self->Hide();
        }
    };
}

void CommonPopup::Bind(std::shared_ptr<CommonPopupModel> newModel) {
    // A null model becomes a default one, so the code below can read it unchecked.
    model = newModel ? std::move(newModel) : std::make_shared<CommonPopupModel>();
    // Raised before the listeners are made, so they capture the new number; raised after, they
    // would never match and never hide the popup.
    ++bindCount;
    const CommonPopupModel& m = *model;

    if (engine::Image* icon = iconImage.Get()) {
        if (m.iconSprite) {
            icon->SetSprite(m.iconSprite);
        }
        // The icon's parent is switched rather than the icon, so whatever else sits in that group
        // goes with it.
        if (engine::GameObject* group = icon->GetGameObject()->Parent()) {
            group->SetActive(m.iconSprite != nullptr);
        }
    }
    SetLabel(descriptionText.Get(), m.descriptionText);
    SetShown(HideButton(), m.showHideButton);
    if (!IsBlank(m.titleText)) {
        SetLabel(titleText.Get(), m.titleText);
    }

    const bool twoButtons = m.IsTwoButton();
    SetShown(confirmButton.Get(), !twoButtons);
    SetShown(twoButtonGroup.Get(), twoButtons);
    // Only the visible layout is wired; the hidden buttons keep their former listeners and labels
    // until a Bind that shows them.
    if (twoButtons) {
        Utils::ExtensionUtil::SetButtonListener(positiveButton.Get(), ActThenHide(m.positiveAction));
        Utils::ExtensionUtil::SetButtonListener(negativeButton.Get(), ActThenHide(m.negativeAction));
        SetLabel(positiveText.Get(), LabelOr(m.positiveButtonText, "confirmText"));
        SetLabel(negativeText.Get(), LabelOr(m.negativeButtonText, "cancelText"));
    } else {
        Utils::ExtensionUtil::SetButtonListener(confirmButton.Get(), ActThenHide(m.confirmAction));
        SetLabel(confirmText.Get(), LabelOr(m.confirmButtonText, "confirmText"));
    }
    // Comes last, since the texts and shown groups set above decide the layout.
    CanvasUtil::RefreshLayout(GetTransform());
}

} // namespace UI
