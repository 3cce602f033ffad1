/*
 * Holds a label's string with its parsed form and estimates the size it needs. Changing the text
 * or the rich text switch parses again; font size and line spacing only mark the layout dirty. The
 * measuring methods read parsed.plain, so markup removed by the parser takes no room.
 */
#include "engine/ui/Text.h"

#include "engine/assets/MathCodecs.h"
#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::SetText(std::string value) {
    if (value == text) {
        return;
    }
    text = std::move(value);
    Reparse();
}

void Text::SetRichText(bool value) {
    if (value != richText) {
        richText = value;
        Reparse();
    }
}

void Text::SetFontSize(int value) {
    if (value < 1) {
        Log::Warning("Text on {}: font size {} raised to 1", Name(), value);
        value = 1;
    }
    // Compared after the raise to 1, so asking for 0 at size 1 warns but causes no new layout.
    if (value != fontSize) {
        fontSize = value;
        SetLayoutDirty();
    }
}

void Text::SetLineSpacing(float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Text on {}: line spacing {} ignored", Name(), value);
        return;
    }
    if (value != lineSpacing) {
        lineSpacing = value;
        SetLayoutDirty();
    }
}

void Text::Reparse() {
    // Problems are logged and parsing goes on. The object checks let this run before the component
    // is attached, when there is no name to log or layout to mark.
    if (!Utf8::IsValid(text)) {
        Log::Warning("Text on {}: text is not valid UTF-8", GetGameObject() != nullptr ? Name() : "?");
    }
    if (richText) {
        parsed = RichText::Parse(text);
        for (const std::string& problem : parsed.problems) {
            Log::Warning("Text on {}: {}", GetGameObject() != nullptr ? Name() : "?", problem);
        }
    } else {
        // With rich text off, the whole string is one unstyled run and any tags count as visible
        // characters.
        parsed = RichText::Parsed{text, {{text, std::nullopt}}, {}};
    }
    if (GetGameObject() != nullptr) {
        SetLayoutDirty();
    }
}

int Text::LineCount() const {
    // Empty text counts as one line, and a trailing newline adds another: "a\n" gives 2.
    return 1 + static_cast<int>(std::count(parsed.plain.begin(), parsed.plain.end(), '\n'));
}

// Estimates from two fixed advances per character, not from font metrics; bold is not counted.
float Text::PreferredWidth() const {
    float widest = 0;
    float line = 0;
    for (char32_t c : Utf8::Decode(parsed.plain)) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0;
        } else if (c != U'\r') {
            line += (Utf8::IsWide(c) ? kWideAdvance : kNarrowAdvance) * static_cast<float>(fontSize);
        }
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line);
}

float Text::PreferredHeight() const {
    // Three lines at size 20 with spacing 1.5 give 90. Only explicit newlines count, not wrapping.
    return static_cast<float>(LineCount()) * static_cast<float>(fontSize) * lineSpacing;
}

// Fields listed with Add skip the setters and mark no layout; neither size estimate reads them.
const FieldList<Text>& Text::Fields() {
    static const auto list = FieldList<Text>()
                                 .Include(Graphic::Fields())
                                 .Property("text", &Text::GetText, &Text::SetText)
                                 .Property("richText", &Text::RichTextEnabled, &Text::SetRichText)
                                 .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
                                 .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
                                 .Add("alignment", &Text::alignment)
                                 .Add("bold", &Text::bold)
                                 .Add("outlineColor", &Text::outlineColor)
                                 .Add("outlineWidth", &Text::outlineWidth)
                                 .Add("underlayColor", &Text::underlayColor)
                                 .Add("underlayOffset", &Text::underlayOffset);
    return list;
}

} // namespace engine
