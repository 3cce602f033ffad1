/*
 * Finds an ability's row by its enum member name and builds its description with the amount filled
 * in.
 */
#include "foundation/data/AbilityInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "engine/text/Format.h"
#include "foundation/data/TableText.h"

namespace Dataset {

const AbilityInfoGameData* AbilityInfoGameData::Get(AbilityType type) {
    return Get(engine::EnumToName(type));
}

std::string AbilityInfoGameData::GetDescription(float value) const {
    const std::string text = description();
    // Text without the placeholder skips the formatter and is returned unchanged.
    if (text.find("{0}") == std::string::npos) {
        return text;
    }
    // A "%" anywhere in the text counts: 0.25 is passed on as 25, but stays 0.25 without one.
    const float shown = text.find('%') != std::string::npos ? value * 100 : value;
    return engine::Format::FormatComposite(text, {TableText::Float(shown)});
}

const engine::FieldList<AbilityInfoGameData>& AbilityInfoGameData::Fields() {
    using Row = AbilityInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("descriptionKey", &Row::descriptionKey)
                                 .ReadOnly("description", &Row::description);
    return list;
}

} // namespace Dataset
