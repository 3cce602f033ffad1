/*
 * Drives a text field through focus, typing, limits and submission, watching its text, its label
 * and its callbacks. The fixture wires a label and a placeholder to the field and records change
 * and end-of-edit messages in two lists. Focus comes from a tap, from Select or from the event
 * system's selection, and typing counts only while the field holds it. Losing focus or submitting
 * closes the edit and reports the final text once.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

class InputFieldTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* canvas = MakeCanvas();
        // The box spans x 100 to 500 and y 100 to 180, so taps at (300, 140) hit its centre and
        // the tap at (900, 1500) misses it.
        Image* box = MakeImage("Nickname", canvas, {100, 100, 400, 80});
        field = box->GetGameObject()->AddComponent<InputField>();
        label = MakeRect("Text", box->GetTransform(), {0, 0, 400, 80})->GetGameObject()->AddComponent<Text>();
        hint = MakeRect("Placeholder", box->GetTransform(), {0, 0, 400, 80})->GetGameObject()->AddComponent<Text>();
        hint->SetText("Enter a name");
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        field->onValueChanged.Add([this](const std::string& t) { changed.push_back(t); });
        field->onEndEdit.Add([this](const std::string& t) { ended.push_back(t); });
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changed;
    std::vector<std::string> ended;
};

using Texts = std::vector<std::string>;

TEST_F(InputFieldTest, TapFocusesTypingEditsTappingElsewhereEnds) {
    EXPECT_TRUE(hint->Enabled());
    field->ProcessTextInput("x");
    EXPECT_EQ(field->GetText(), "") << "an unfocused field takes no typing";

    events->Click({300, 140});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(events->CurrentSelectedGameObject(), field->GetGameObject());
    field->ProcessTextInput("Bo");
    field->ProcessTextInput("b");
    field->Backspace();
    EXPECT_EQ(field->GetText(), "Bo");
    EXPECT_EQ(label->PlainText(), "Bo");
    EXPECT_FALSE(hint->Enabled()) << "the placeholder hides once there is text";
    // One message per edit call, not per character: "Bo" arrives in a single call and is reported
    // once, and Backspace reports the shortened text too.
    EXPECT_EQ(changed, (Texts{"Bo", "Bob", "Bo"}));

    events->Click({900, 1500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (Texts{"Bo"}));
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    field->SetCharacterLimit(4);
    // Each of these characters takes three UTF-8 bytes, 15 in total. A limit of 4 keeps 12 bytes;
    // counting bytes instead would cut inside the second character.
    field->SetText("\xE5\xA4\xA7\xE5\x9C\xB0\xE4\xB9\x8B\xE5\xAD\x90\xE5\xA5\xB3"); // five Han characters
    EXPECT_EQ(field->GetText(), "\xE5\xA4\xA7\xE5\x9C\xB0\xE4\xB9\x8B\xE5\xAD\x90");
    field->Select();
    field->ProcessTextInput("!");
    EXPECT_EQ(field->GetText(), "\xE5\xA4\xA7\xE5\x9C\xB0\xE4\xB9\x8B\xE5\xAD\x90") << "full: typing is dropped";
    field->Backspace();
    EXPECT_EQ(field->GetText(), "\xE5\xA4\xA7\xE5\x9C\xB0\xE4\xB9\x8B") << "backspace removes a whole character";

    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "\xE5\xA4\xA7\xE5\x9C\xB0") << "a lower limit cuts the text";
}

TEST_F(InputFieldTest, SubmitEndsTheEditAndQuietSetsSendNothing) {
    field->SetTextWithoutNotify("Ann");
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(label->PlainText(), "Ann");
    field->Select();
    EXPECT_TRUE(field->IsFocused());
    field->Submit();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (Texts{"Ann"}));
    // The first Submit already dropped the focus, so this one must leave the list of ended edits
    // at a single item.
    field->Submit();
    EXPECT_EQ(ended.size(), 1u) << "only a focused field ends an edit";
}

TEST_F(InputFieldTest, BadInputIsRefused) {
    LogCapture log;
    field->Select();
    field->ProcessTextInput("ok");
    // 0xC3 opens a two-byte UTF-8 sequence, and its second byte is absent. The input must be
    // dropped whole, since appending it would leave the stored text malformed.
    field->ProcessTextInput("\xC3");
    EXPECT_EQ(field->GetText(), "ok");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid UTF-8"));

    field->readOnly = true;
    field->ProcessTextInput("!");
    EXPECT_EQ(field->GetText(), "ok");

    // The Select above left the field focused. Ending that first makes the later focus check
    // depend on the tap alone.
    field->Deselect();
    field->SetInteractable(false);
    events->Click({300, 140});
    EXPECT_FALSE(field->IsFocused()) << "a non-interactable field cannot be focused";

    // Rich text is switched on before the field writes to the label, so the check shows that the
    // field keeps tags from being interpreted. SetText still works here although readOnly is set:
    // that flag stops typing, not code.
    label->SetRichText(true);
    field->SetText("<color=red>x</color>");
    EXPECT_EQ(label->PlainText(), "<color=red>x</color>") << "typed markup is shown as typed";
}

TEST_F(InputFieldTest, SelectAndDeselectAreAnnouncedWithTheText) {
    std::vector<std::string> heard;
    // These callbacks hold a reference to a local list, so they must not fire after the test body
    // ends; the selection is back to null by then.
    field->onSelect.Add([&](const std::string& t) { heard.push_back("select " + t); });
    field->onDeselect.Add([&](const std::string& t) { heard.push_back("deselect " + t); });
    field->SetText("Ada");
    events->SetSelectedGameObject(field->GetGameObject());
    events->SetSelectedGameObject(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"select Ada", "deselect Ada"}));
}

} // namespace
} // namespace engine
