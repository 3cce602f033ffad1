/*
 * Finds, loads and caches assets by a path relative to the content root, written without its
 * extension. Each C++ type has a registered kind that lists the extensions to try and the function
 * that builds the asset. A load checks the path, finds the kind, asks the cache and only then goes
 * to the disk and the loader. Root, kinds and cache sit in one shared state that takes no lock,
 * and the cache is emptied whenever the root is set.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <system_error>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The order of `extensions` is the order in which files are tried. `load` gets the file that was
// found and the path that was asked for; its shared_ptr<void> still destroys the asset as the type
// it was created with.
struct Kind {
    std::string name;
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const fs::path&, std::string_view)> load;
};

struct CacheKey {
    std::type_index type;
    std::string path;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const {
        return std::hash<std::type_index>()(key.type) ^ (std::hash<std::string>()(key.path) * 31);
    }
};

std::shared_ptr<TextAsset> LoadTextAsset(const fs::path& file, std::string_view resourcePath) {
    std::optional<std::string> text = Resources::ReadText(file);
    if (!text) {
        return nullptr;
    }
    // The name is the last segment: "Texts/intro" gives "intro", and a path without a slash is
    // used whole.
    const std::size_t slash = resourcePath.rfind('/');
    auto asset = std::make_shared<TextAsset>();
    asset->name = std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    asset->text = std::move(*text);
    return asset;
}

struct State {
    fs::path root = TINDLEBY_CONTENT_DIR;
    std::unordered_map<std::type_index, Kind> kinds;
    std::unordered_map<CacheKey, std::shared_ptr<void>, CacheKeyHash> cache;
    bool builtInKindsRegistered = false;
};

// The engine's own kinds. Templates share .json with text assets; the cache keys by kind as well as path, so the
// same file loads as either.
void RegisterBuiltInKinds() {
    Resources::RegisterKind<TextAsset>("text asset", {".json", ".txt"}, &LoadTextAsset);
    Resources::RegisterKind<ObjectTemplate>("template", {".json"}, &ObjectTemplate::LoadFile);
}

State& Current() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static State state;
    // The flag goes first: registering comes back through here.
    if (!state.builtInKindsRegistered) {
        state.builtInKindsRegistered = true;
        RegisterBuiltInKinds();
    }
    return state;
}

// The content folder back to the default and the cache emptied; Engine::Initialize then sets the run's folder.
const bool registered = Runtime::RegisterReset(
    "Resources", [] { Resources::Initialize(); }, Runtime::Phase::Engine);

// Paths come from content and the server, so a NUL or a control character is shown rather than printed raw.
std::string Printable(std::string_view path) {
    std::string out;
    for (const char c : path) {
        // The cast keeps bytes of 0x80 and above, such as those of UTF-8 text, from counting as
        // negative and being escaped. A newline comes out as \x0a.
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<Kind> FindKind(const std::type_info& type, std::string_view path) {
    const State& state = Current();
    const auto found = state.kinds.find(std::type_index(type));
    if (found == state.kinds.end()) {
        Log::Error("Resources: no loader is registered for {} (asked for '{}')", TypeName(type), Printable(path));
        return std::nullopt;
    }
    // A copy: a loader may register kinds, which would move the map's entries under us.
    return found->second;
}

std::optional<fs::path> FindFile(std::string_view path, const Kind& kind) {
    for (const std::string& extension : kind.extensions) {
        // The extension is appended to the text, not swapped in, so "a.b" with ".json" looks for
        // "a.b.json". The first regular file wins.
        fs::path candidate = Current().root / (std::string(path) + extension);
        std::error_code error;
        // With an error code, a missing or unreadable candidate counts as no match instead of
        // throwing.
        if (fs::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Looks through every kind, not just the one being listed. If one kind takes ".json" and another
// ".x.json", then "a.x.json" is left to the second.
bool ClaimedByLongerExtension(std::string_view fileName, std::string_view extension) {
    for (const auto& [type, kind] : Current().kinds) {
        for (const std::string& other : kind.extensions) {
            if (other.size() > extension.size() && EndsWith(fileName, other)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// Registered kinds stay. Assets already handed out live on through their holders' pointers.
void Resources::Initialize() {
    State& state = Current();
    state.root = TINDLEBY_CONTENT_DIR;
    state.cache.clear();
}

void Resources::SetContentRoot(const std::filesystem::path& root) {
    State& state = Current();
    state.root = root;
    state.cache.clear();
}

const std::filesystem::path& Resources::ContentRoot() {
    return Current().root;
}

bool Resources::IsSafePath(std::string_view path) {
    const char* reason = nullptr;
    // Comes first because front() and back() below need a non-empty path.
    if (path.empty()) {
        reason = "it is empty";
    } else if (path.find('\0') != std::string_view::npos) {
        reason = "it holds a NUL";
    } else if (path.find('\\') != std::string_view::npos) {
        reason = "it holds a backslash";
    } else if (path.front() == '/') {
        // Joining a root with an absolute path drops the root on POSIX systems.
        reason = "it starts with '/'";
    } else if (path.find("..") != std::string_view::npos) {
        // Matches two dots anywhere, so a name like "a..b" is refused too.
        reason = "it holds '..'";
    } else if (path.back() == '/' || path.find("//") != std::string_view::npos) {
        reason = "it has an empty segment";
    }
    if (reason != nullptr) {
        Log::Error("Resources: refused path '{}': {}", Printable(path), reason);
        return false;
    }
    return true;
}

void Resources::RegisterErased(const std::type_info& type, std::string name, std::vector<std::string> extensions,
                               ErasedLoad load) {
    // All checks run before the state is touched, so a throw leaves the earlier registration in
    // place.
    if (extensions.empty() || !load) {
        throw std::invalid_argument("resource kind '" + name + "' needs extensions and a load function");
    }
    for (const std::string& extension : extensions) {
        if (extension.size() < 2 || extension.front() != '.' || extension.find('/') != std::string::npos) {
            throw std::invalid_argument("resource kind '" + name + "' has a bad extension '" + extension + "'");
        }
    }
    State& state = Current();
    const std::type_index key(type);
    state.kinds.insert_or_assign(key, Kind{std::move(name), std::move(extensions), std::move(load)});
    // Assets built by a replaced loader must not answer later loads. Entries of other kinds stay.
    std::erase_if(state.cache, [&](const auto& entry) { return entry.first.type == key; });
}

// Each failure returns null and is not cached, so the next call for that path searches the disk
// again.
std::shared_ptr<void> Resources::LoadErased(const std::type_info& type, std::string_view path) {
    if (!IsSafePath(path)) {
        return nullptr;
    }
    const std::optional<Kind> kind = FindKind(type, path);
    if (!kind) {
        return nullptr;
    }
    CacheKey key{std::type_index(type), std::string(path)};
    if (const auto hit = Current().cache.find(key); hit != Current().cache.end()) {
        return hit->second;
    }
    const std::optional<fs::path> file = FindFile(path, *kind);
    if (!file) {
        Log::Warning("Resources: no {} at '{}' under {} (looked for {})", kind->name, path, Current().root.string(),
                     fmt::join(kind->extensions, ", "));
        return nullptr;
    }
    std::shared_ptr<void> asset = kind->load(*file, path);
    if (!asset) {
        Log::Error("Resources: cannot load {} '{}' from {}", kind->name, path, file->string());
        return nullptr;
    }
    // The cache is looked up afresh because the loader may itself have loaded assets or emptied
    // it. If it cached this same key, the newer asset replaces that one.
    Current().cache.insert_or_assign(std::move(key), asset);
    return asset;
}

// A cached asset counts without a look at the disk. For a file, true means only that it is there;
// its loader may still reject it.
bool Resources::ExistsErased(const std::type_info& type, std::string_view path) {
    if (!IsSafePath(path)) {
        return false;
    }
    const std::optional<Kind> kind = FindKind(type, path);
    if (!kind) {
        return false;
    }
    if (Current().cache.contains(CacheKey{std::type_index(type), std::string(path)})) {
        return true;
    }
    return FindFile(path, *kind).has_value();
}

// Trailing slashes go first, since IsSafePath refuses them. An empty folder, or just "/", lists
// the whole root.
std::vector<std::string> Resources::ListErased(const std::type_info& type, std::string_view folder) {
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    if (!folder.empty() && !IsSafePath(folder)) {
        return {};
    }
    const std::optional<Kind> kind = FindKind(type, folder);
    if (!kind) {
        return {};
    }
    const fs::path& root = Current().root;
    const fs::path directory = folder.empty() ? root : root / std::string(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        Log::Warning("Resources: no folder '{}' under {}", folder, root.string());
        return {};
    }

    // A sorted set: the order must not depend on the file system, and an asset stored in two forms is listed once.
    std::set<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(directory, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the loop's `error`, so an entry whose type cannot be read is skipped
        // without ending the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        const std::string fileName = it->path().filename().string();
        for (const std::string& extension : kind->extensions) {
            // The size test leaves out a file named just ".json", which would have an empty name.
            if (fileName.size() > extension.size() && EndsWith(fileName, extension) &&
                !ClaimedByLongerExtension(fileName, extension)) {
                // Taken from the root rather than the listed folder, with '/' on every platform,
                // so a result can be loaded as it is: "UI/btn.json" becomes "UI/btn".
                const std::string relative = it->path().lexically_relative(root).generic_string();
                paths.insert(relative.substr(0, relative.size() - extension.size()));
                break;
            }
        }
    }
    // Paths gathered before the error are still returned.
    if (error) {
        Log::Error("Resources: cannot list folder '{}' under {}: {}", folder, root.string(), error.message());
    }
    return {paths.begin(), paths.end()};
}

// Makes one pass. An asset that another cached asset holds has a count of 2 and may stay until a
// later call, depending on which of them is visited first.
void Resources::UnloadUnused() {
    // The cache's own reference is the only one left when use_count is 1.
    std::erase_if(Current().cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Assets still in use survive, but loading the same path again builds a second object beside them.
void Resources::ClearCache() {
    Current().cache.clear();
}

// Binary mode keeps line endings as stored. An empty file gives an empty string, which is a
// success, not nullopt.
std::optional<std::string> Resources::ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot open {}", file.string());
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Resources: cannot read {}", file.string());
        return std::nullopt;
    }
    return text;
}

bool Resources::ReadJson(const std::filesystem::path& file, nlohmann::json& out) {
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        return false;
    }
    try {
        // `out` is assigned only after the whole text has parsed, so on failure it keeps its old
        // value.
        out = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) {
        Log::Error("Resources: {} is not valid JSON: {}", file.string(), error.what());
        return false;
    }
    return true;
}

} // namespace engine
