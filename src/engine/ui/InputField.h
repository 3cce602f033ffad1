#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

class Graphic;
class Text;

// An editable line of text. Tapping it (or Select) focuses it; the platform keyboard, through the backend,
// sends typed text to the focused field with ProcessTextInput, Backspace and Submit. Deselecting ends the edit.
// The placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler {
public:
    std::string_view TypeName() const override { return "InputField"; }
    static const FieldList<InputField>& Fields();

    // Fired with the new text whenever it changes (typing or SetText).
    Event<const std::string&> onValueChanged;
    // Fired with the text when an edit ends: Submit, deselection or DeactivateInputField.
    Event<const std::string&> onEndEdit;
    // Fired with the text when the field becomes the selected object, and when it stops being it.
    Event<const std::string&> onSelect;
    Event<const std::string&> onDeselect;

    bool readOnly = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    // In code points; 0 for no limit. Lowering it cuts the current text.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);

    Text* TextComponent() const;
    void SetTextComponent(Text* value);
    Graphic* Placeholder() const;
    void SetPlaceholder(Graphic* value);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();
    void Select() override;
    // Drops the event system's selection if it is this field, ending the edit.
    void Deselect();

    // Typed text for the focused field. Text that is not valid UTF-8 is refused with a warning.
    void ProcessTextInput(std::string_view typed);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool notify);
    void UpdateLabel();

    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    bool focused = false;
};

} // namespace engine
