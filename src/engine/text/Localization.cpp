/*
 * Keeps one table of key to text for the current language and answers lookups from it. The
 * engine's reset puts the table back to the default language without texts, and the start step
 * fills it through Initialize. Each load goes through LoadLanguage, which touches its output only
 * on success, so a failed switch leaves the language and its texts as a matching pair. Lookups
 * never load anything: until a load has succeeded, Translate hands back the keys.
 */
#include "engine/text/Localization.h"

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/Format.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct LocalizationState {
    std::string language{Localization::kDefaultLanguage};
    std::unordered_map<std::string, std::string> texts;
};

// Built on the first call, so a static initialiser that gets here early still finds a constructed
// state.
LocalizationState& L() {
    static LocalizationState state;
    return state;
}

// Back to the default language; the start then loads its texts from the run's content folder.
const bool registered = Runtime::RegisterReset(
    "Localization", [] { L() = LocalizationState{}; }, Runtime::Phase::Engine);
const bool started = Runtime::RegisterStart(
    "Localization", [](const EngineOptions&) { Localization::Initialize(); }, Runtime::Phase::Engine);

// Fills out only on success. A missing asset fails without a log line and leaves the message to
// the caller; entries that are not strings are skipped with a warning and the others still load.
bool LoadLanguage(std::string_view language, std::unordered_map<std::string, std::string>& out) {
    std::string path = "Localization/" + std::string(language);
    auto asset = Resources::Load<TextAsset>(path);
    if (!asset) {
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which fails is_object()
    // just as an array or a number does.
    nlohmann::json json = nlohmann::json::parse(asset->text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("Localization: {} is not a JSON object of key -> text", path);
        return false;
    }
    std::unordered_map<std::string, std::string> texts;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.value().is_string()) {
            texts.emplace(it.key(), it.value().get<std::string>());
        } else {
            Log::Warning("Localization: {} key '{}' is not a text", path, it.key());
        }
    }
    out = std::move(texts);
    return true;
}

} // namespace

void Localization::Initialize() {
    auto& state = L();
    if (!LoadLanguage(state.language, state.texts)) {
        // If the fallback fails too, the table stays empty and the language keeps its name.
        state.texts.clear();
        if (state.language != kDefaultLanguage && LoadLanguage(kDefaultLanguage, state.texts)) {
            state.language = std::string(kDefaultLanguage);
        }
    }
}

const std::string& Localization::CurrentLanguage() { return L().language; }

bool Localization::SetCurrentLanguage(std::string_view language) {
    std::unordered_map<std::string, std::string> texts;
    if (!LoadLanguage(language, texts)) {
        Log::Warning("Localization: no texts for language '{}'", language);
        return false;
    }
    L().language = std::string(language);
    L().texts = std::move(texts);
    return true;
}

bool Localization::HasLanguage(std::string_view language) {
    return Resources::Exists<TextAsset>("Localization/" + std::string(language));
}

std::string Localization::LanguageFromDevice() {
    const std::string& device = Device::SystemLanguage();
    return HasLanguage(device) ? device : std::string(kDefaultLanguage);
}

bool Localization::HasKey(std::string_view key) { return L().texts.find(std::string(key)) != L().texts.end(); }

std::string Localization::Translate(std::string_view key) {
    auto it = L().texts.find(std::string(key));
    if (it == L().texts.end()) {
        Log::Warning("Localization: no text for '{}' in {}", key, L().language);
        return std::string(key);
    }
    return it->second;
}

std::string Localization::Translate(std::string_view key, const std::vector<std::string>& args) {
    // A missing key goes through the formatter as well, since Translate returns the key as the
    // text.
    return Format::FormatComposite(Translate(key), args);
}

} // namespace engine
