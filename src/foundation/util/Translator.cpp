/*
 * Asks the localisation for the text on every call and keeps no copy; placeholders are filled only
 * when that text is not empty.
 */
#include "foundation/util/Translator.h"

#include "engine/text/Localization.h"

namespace Utils {

std::string Translator::Get(std::string_view key) {
    return engine::Localization::Translate(key);
}

std::string Translator::Get(std::string_view key, const std::vector<engine::FormatArg>& arguments) {
    std::string text = engine::Localization::Translate(key);
    if (text.empty()) {
        return text;
    }
    return engine::Format::FormatValues(text, arguments);
}

} // namespace Utils
