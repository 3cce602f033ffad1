#include "foundation/data/ClientDataLoader.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"

#include <fmt/format.h>
#include <memory>
#include <optional>
#include <utility>

namespace Table {
namespace {

using Json = nlohmann::json;

// Passes over every token before the first array, builds that array, and stops the parser at its closing bracket.
class FirstArrayReader {
public:
    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(Json::number_integer_t value) { return Value(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(value); }
    bool string(Json::string_t& value) { return Value(std::move(value)); }
    bool binary(Json::binary_t&) { return true; }

    bool start_object(std::size_t) {
        if (!stack.empty()) {
            stack.push_back(Insert(Json::object()));
        }
        return true;
    }
    bool key(Json::string_t& name) {
        pendingKey = std::move(name);
        return true;
    }
    bool end_object() {
        if (!stack.empty()) {
            stack.pop_back();
        }
        return true;
    }

    bool start_array(std::size_t) {
        if (stack.empty()) {
            if (found) {
                return true;
            }
            found = true;
            stack.push_back(&result);
            return true;
        }
        stack.push_back(Insert(Json::array()));
        return true;
    }
    bool end_array() {
        stack.pop_back();
        // The rows are complete: returning false ends the parse before another token is read.
        return !stack.empty();
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) {
        errorText = error.what();
        errorPosition = position;
        return false;
    }

    // The text ran out before any array began (an empty file, or one cut short): that is a table without rows,
    // not a malformed one.
    bool EndedBeforeAnyArray(std::size_t textLength) const {
        return errorText && !found && errorPosition >= textLength;
    }

    bool Found() const { return found && stack.empty(); }
    const std::optional<std::string>& Error() const { return errorText; }
    Json Take() { return std::move(result); }

private:
    template <class V> bool Value(V&& value) {
        if (!stack.empty()) {
            Insert(Json(std::forward<V>(value)));
        }
        return true;
    }

    // Only the innermost container changes, so the pointers to its ancestors on the stack stay valid.
    Json* Insert(Json value) {
        Json& parent = *stack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[pendingKey];
        slot = std::move(value);
        return &slot;
    }

    Json result = Json::array();
    std::vector<Json*> stack;
    std::string pendingKey;
    bool found = false;
    std::optional<std::string> errorText;
    std::size_t errorPosition = 0;
};

} // namespace

Json ClientDataLoader::FirstArray(std::string_view text, std::string_view source) {
    FirstArrayReader reader;
    Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, true);
    if (reader.EndedBeforeAnyArray(text.size())) {
        return Json::array();
    }
    if (reader.Error()) {
        throw TableLoadError(fmt::format("{}: {}", source, *reader.Error()));
    }
    if (!reader.Found()) {
        return Json::array();
    }
    return reader.Take();
}

Json ClientDataLoader::ReadRows(const std::string& path) {
    const std::shared_ptr<engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) {
        throw TableLoadError(fmt::format("{}: the table file is missing.", path));
    }
    return FirstArray(asset->text, path);
}

std::string ClientDataLoader::RowError(const std::string& path, std::size_t index, const Json& row,
                                       const std::string& error) {
    // The key, when the row has a readable one, finds the row faster than its index.
    if (row.is_object()) {
        for (const auto& [name, value] : row.items()) {
            if (value.is_string() && (name == "key" || name == "Key")) {
                return fmt::format("{}: row {} (key \"{}\"): {}", path, index, value.get<std::string>(), error);
            }
        }
    }
    return fmt::format("{}: row {}: {}", path, index, error);
}

} // namespace Table
