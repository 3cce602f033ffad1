/*
 * Stateless forwarding to the engine's localisation and number formatting; the current culture is
 * fetched anew on every Float call.
 */
#include "foundation/data/TableText.h"

#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"
#include "engine/text/Localization.h"

namespace Dataset {

std::string TableText::Translate(std::string_view key) {
    return engine::Localization::Translate(key);
}

std::string TableText::Float(float value) {
    return engine::Format::ToString(value, "G7", engine::CultureInfo::Current());
}

} // namespace Dataset
