/*
 * Names the fields of a layout record for the reflection code, and turns a record's customKey into
 * a parent index, which is what separates child records from parent ones.
 */
#include "stage/map/EditorStructureData.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/Reflection.h"

#include <charconv>

const engine::FieldList<EditorStructureData::ModelData>& EditorStructureData::ModelData::Fields() {
    static const auto list = engine::FieldList<ModelData>().Add("cell", &ModelData::cell).Add("path", &ModelData::path);
    return list;
}

// Worked out from the text on each call: " +12 " loses its spaces, then the plus, and gives 12,
// while "Make", "3a" and "" give nothing.
std::optional<int> EditorStructureData::ParentIndex() const {
    std::string_view text = customKey;
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // std::from_chars takes a minus sign but not a plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end means trailing text, as in "3a"; a number too large for int sets the
    // error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

const engine::FieldList<EditorStructureData>& EditorStructureData::Fields() {
    using D = EditorStructureData;
    static const auto list = engine::FieldList<D>()
                                 .Add("uniqueIndex", &D::uniqueIndex)
                                 .Add("key", &D::key)
                                 .Add("customKey", &D::customKey)
                                 .Add("cell", &D::cell)
                                 .Add("direction", &D::direction)
                                 .Add("type", &D::type)
                                 .Add("modelDatas", &D::modelDatas);
    return list;
}
