#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A label. With richText on, colour tags colour runs of the text (see RichText) and are not shown.
//
// Headless runs have no font, so the preferred size comes from a fixed metric: 0.55 em per character and 1 em
// per wide (CJK) character, lines of fontSize * lineSpacing. The window backend draws with a real font but lays
// out with the same numbers, so a layout looks the same in both.
class Text : public Graphic, public ILayoutElement {
public:
    static constexpr float kNarrowAdvance = 0.55f;
    static constexpr float kWideAdvance = 1.0f;

    std::string_view TypeName() const override { return "Text"; }
    static const FieldList<Text>& Fields();

    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    Color underlayColor = Color::Clear();
    Vector2 underlayOffset{0, 0};

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    bool RichTextEnabled() const { return richText; }
    void SetRichText(bool value);
    int FontSize() const { return fontSize; }
    void SetFontSize(int value); // at least 1
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);

    // The text as shown: markup removed.
    const std::string& PlainText() const { return parsed.plain; }
    // Coloured runs of the plain text, for the renderer.
    const std::vector<RichText::Run>& Runs() const { return parsed.runs; }
    int LineCount() const;

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override;

private:
    void Reparse();

    std::string text;
    bool richText = true;
    int fontSize = 14;
    float lineSpacing = 1;
    RichText::Parsed parsed;
};

} // namespace engine
