/*
 * Holds the text being edited and the focus flag, and keeps the label and placeholder in step with
 * them. Changes to the text pass through Set, which limits, stores, shows and then announces it.
 * ActivateInputField and DeactivateInputField switch the flag; selecting the field starts an edit
 * and deselecting or disabling it ends one. Typed input has an effect only while the field is
 * focused and not read-only.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

Text* InputField::TextComponent() const {
    return textComponent.Get();
}

Graphic* InputField::Placeholder() const {
    return placeholder.Get();
}

void InputField::Set(std::string value, bool notify) {
    // The cut comes before the comparison, so typing into a full field is no change: with limit 3,
    // "abc" plus "d" is cut back to "abc" and no event fires.
    if (characterLimit > 0) {
        value = std::string(Utf8::Truncate(value, static_cast<size_t>(characterLimit)));
    }
    if (value == text) {
        return;
    }
    text = std::move(value);
    UpdateLabel();
    if (notify) {
        onValueChanged.Invoke(text);
    }
}

void InputField::SetCharacterLimit(int value) {
    if (value < 0) {
        Log::Warning("InputField on {}: character limit {} treated as none", Name(), value);
        value = 0;
    }
    characterLimit = value;
    // Passing the current text through Set applies the new limit, and listeners hear of it only if
    // something was cut.
    Set(text, true);
}

void InputField::SetTextComponent(Text* value) {
    textComponent = value;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* value) {
    placeholder = value;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        // Typed markup is shown as typed.
        label->SetRichText(false);
        label->SetText(text);
    }
    if (Graphic* hint = placeholder.Get()) {
        hint->SetEnabled(text.empty());
    }
}

void InputField::ActivateInputField() {
    if (focused || !IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    focused = true;
}

void InputField::DeactivateInputField() {
    if (!focused) {
        return;
    }
    // Cleared before the event, so a listener that ends the edit again returns at the check above
    // instead of firing onEndEdit twice.
    focused = false;
    onEndEdit.Invoke(text);
}

void InputField::Select() {
    if (EventSystem* events = EventSystem::Current()) {
        Selectable::Select();
        if (events->CurrentSelectedGameObject() == GetGameObject()) {
            return;
        }
    }
    // No event system (or it is busy selecting): focus directly.
    ActivateInputField();
}

void InputField::Deselect() {
    EventSystem* events = EventSystem::Current();
    if (events != nullptr && events->CurrentSelectedGameObject() == GetGameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
    // Clearing the selection may already have ended the edit through OnDeselect, in which case
    // this does nothing. It is still needed for a field that was focused without being selected.
    DeactivateInputField();
}

void InputField::ProcessTextInput(std::string_view typed) {
    if (!focused || readOnly || typed.empty()) {
        return;
    }
    if (!Utf8::IsValid(typed)) {
        Log::Warning("InputField on {}: typed text is not valid UTF-8; ignored", Name());
        return;
    }
    Set(text + std::string(typed), true);
}

void InputField::Backspace() {
    if (!focused || readOnly || text.empty()) {
        return;
    }
    // Removes a whole code point, not a byte: in "aé", three bytes long, the last one starts at 1,
    // which leaves "a".
    Set(text.substr(0, Utf8::PreviousCodePointStart(text, text.size())), true);
}

void InputField::Submit() {
    if (!focused) {
        return;
    }
    Deselect();
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    // The edit starts before onSelect fires, so listeners already see the field focused if it
    // could be. OnDeselect likewise ends the edit first, which puts onEndEdit before onDeselect.
    ActivateInputField();
    onSelect.Invoke(text);
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
    onDeselect.Invoke(text);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

const FieldList<InputField>& InputField::Fields() {
    // The text is listed with the silent setter, so writing it through the list does not fire
    // onValueChanged.
    static const auto list =
        FieldList<InputField>()
            .Include(Selectable::Fields())
            .Property("textComponent", &InputField::TextComponent, &InputField::SetTextComponent)
            .Property("placeholder", &InputField::Placeholder, &InputField::SetPlaceholder)
            .Property("characterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
            .Add("readOnly", &InputField::readOnly)
            .Property("text", &InputField::GetText, &InputField::SetTextWithoutNotify);
    return list;
}

} // namespace engine
