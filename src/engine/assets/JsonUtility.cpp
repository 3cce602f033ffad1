#include "engine/assets/JsonUtility.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

std::string JsonUtility::Dump(const nlohmann::ordered_json& json, bool pretty) {
    // Replace rather than throw on a string that is not valid UTF-8: a bad name must not take the game down.
    return json.dump(pretty ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool JsonUtility::Parse(std::string_view text, const std::type_info& type, nlohmann::json& out) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        Log::Error("JsonUtility: cannot parse {} from text: {}", TypeName(type), error.what());
        return false;
    }
    return true;
}

ReadOptions JsonUtility::Options() {
    // Names are matched as written, as the platform does; enum names are accepted on top of numbers because
    // hand-written test data reads better with them and nothing the form writes can clash.
    ReadOptions options;
    options.caseInsensitiveNames = false;
    options.enumsAcceptNames = true;
    options.enumsAcceptNumbers = true;
    return options;
}

void JsonUtility::LogReadFailure(const std::type_info& type, const std::string& error) {
    Log::Error("JsonUtility: cannot read {}: {}", TypeName(type), error);
}

} // namespace engine
