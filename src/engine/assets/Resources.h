#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// Builds one asset from the file that was found for it. `resourcePath` is the extension-less path that was asked
// for ("Sprites/Hero"); loaders that read a sibling file (a sprite's .sprite.json) derive it from `file`.
// Returns null after logging why when the file is unusable.
template <class T>
using ResourceLoadFunction =
    std::function<std::shared_ptr<T>(const std::filesystem::path& file, std::string_view resourcePath)>;

// The content folder, read by extension-less, case-sensitive path. Each asset kind registers the file extensions
// it is stored in and a load function; loaded assets are cached per kind and path until unloaded. Main thread only.
//
//   auto greeting = engine::Resources::Load<engine::TextAsset>("Text/Greeting"); // content/Text/Greeting.json
class Resources {
public:
    // Back to the default content folder with an empty cache. Registered kinds stay: they are code, registered
    // once by their module, not state.
    static void Initialize();

    // Changing the folder drops the cache, so no asset of the old folder is served for the new one.
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();

    // Refuses (and logs, with the path) an empty path, "..", a leading "/", a backslash, a NUL and empty segments,
    // so that content paths from tables or the server cannot reach outside the content folder.
    static bool IsSafePath(std::string_view path);

    // `extensions` are tried in order, e.g. {".png", ".sprite.json"}; each starts with a dot. Registering a kind
    // again replaces it and drops its cached assets.
    template <class T>
    static void RegisterKind(std::string name, std::vector<std::string> extensions, ResourceLoadFunction<T> load) {
        ErasedLoad erased;
        if (load) {
            erased = [load = std::move(load)](const std::filesystem::path& file,
                                              std::string_view resourcePath) -> std::shared_ptr<void> {
                return load(file, resourcePath);
            };
        }
        RegisterErased(typeid(T), std::move(name), std::move(extensions), std::move(erased));
    }

    // Null, with a log line, when the path is refused, nothing of the kind is there, or the loader fails.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    template <class T> static bool Exists(std::string_view path) { return ExistsErased(typeid(T), path); }

    // Every asset of the kind in the folder and its subfolders, ordered by path. An empty folder means the whole
    // content folder. A file whose name ends in a longer extension that another kind registered belongs to that
    // kind: "Hero.sprite.json" is a sprite, not a text asset named "Hero.sprite".
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (const std::string& path : ListErased(typeid(T), folder)) {
            if (std::shared_ptr<T> asset = Load<T>(path)) {
                assets.push_back(std::move(asset));
            }
        }
        return assets;
    }

    // Drops cached assets nobody else holds; held ones stay cached so a later Load returns the same object.
    static void UnloadUnused();
    // Drops every cached asset. Holders keep theirs; the next Load reads the file again.
    static void ClearCache();

    // For loaders: a whole file, or nullopt after logging the file that could not be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
    // For loaders: a file parsed as JSON; false after logging the file and the place of the fault.
    static bool ReadJson(const std::filesystem::path& file, nlohmann::json& out);

private:
    using ErasedLoad = std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string_view)>;
    static void RegisterErased(const std::type_info& type, std::string name, std::vector<std::string> extensions,
                               ErasedLoad load);
    static std::shared_ptr<void> LoadErased(const std::type_info& type, std::string_view path);
    static bool ExistsErased(const std::type_info& type, std::string_view path);
    static std::vector<std::string> ListErased(const std::type_info& type, std::string_view folder);
};

} // namespace engine
