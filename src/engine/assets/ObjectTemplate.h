#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An object template: a tree of game objects described in JSON, stored as content/<path>.json and loaded with
// Resources::Load<ObjectTemplate>("Prefabs/UI/ShopUI").
//
//   {
//     "name": "ShopUI", "active": true, "tag": "Untagged", "layer": 5,
//     "transform": {"position": [0, 1, 0], "euler": [0, 0, 90], "scale": [1, 1, 1]},
//     "components": [{"type": "Shop", "enabled": true, "buyButton": {"ref": "Panel/Buy", "component": "Button"}}],
//     "children": [{"name": "Panel", "children": [{"name": "Buy"}]},
//                  {"template": "Prefabs/Common/Item", "name": "Item1", "active": false}]
//   }
//
// In place of "transform" a node may use the key of another registered transform type ("rect" for RectTransform)
// and then gets that transform. A node with "template" is an instance of that template, with the node's name,
// active, tag, layer and transform values laid over the instance's root and its components and children added.
// Component fields are read through the type's registered field list; see ReferenceResolver.h for references.

namespace engine {

class GameObject;
class Transform;

struct TemplateComponent {
    std::string type;
    std::optional<bool> enabled;
    nlohmann::json fields; // the entry's object, "type" and "enabled" included
};

struct TemplateNode {
    std::string name; // empty: the nested template's root name, or "GameObject"
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::string transformKey; // empty when the node states no transform
    nlohmann::json transform;
    std::string templatePath; // a nested template's resource path
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::string path; // from the template's root, e.g. "ShopUI/Panel/Buy", for log lines
};

class ObjectTemplate {
public:
    // Arrays and objects nested deeper than this refuse the whole template.
    static constexpr std::size_t kMaxNesting = 128;

    // Checks the tree's shape; null after logging `source` and the node path of the first fault. Component types
    // and fields are checked when the template is instantiated, against the types registered then.
    static std::shared_ptr<ObjectTemplate> FromJson(const nlohmann::json& json, std::string source);
    static std::shared_ptr<ObjectTemplate> Parse(std::string_view text, std::string source);
    // The resource loader of the "template" kind.
    static std::shared_ptr<ObjectTemplate> LoadFile(const std::filesystem::path& file, std::string_view resourcePath);

    // The file it came from ("Prefabs/UI/ShopUI.json") or the name given to Parse.
    const std::string& Source() const { return source; }
    const TemplateNode& Root() const { return root; }

private:
    std::string source;
    TemplateNode root;
};

// Builds a copy of the template, under `parent` or as a root of the active scene, and names its root with the
// suffix "(Clone)". The root is held inactive while components are added, fields set and references resolved,
// so Awake and OnEnable see a finished tree. Null, with nothing left in the scene, when a nested template cannot
// be loaded or nests itself; an unknown component type or field, or a bad value, is a warning and the object is
// built without it.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);

} // namespace engine
