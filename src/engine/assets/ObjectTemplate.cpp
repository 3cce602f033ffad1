/*
 * Turns JSON into a checked tree of nodes and, as a separate stage, builds game objects from that
 * tree. Loading runs from Parse or LoadFile through FromJson to TemplateParser, which stops at the
 * first fault in shape. Instantiate hands the finished tree to a TemplateBuilder, which creates
 * objects parent first under an inactive root, reads their fields and queues those that hold
 * object references in `pending`. Once the tree is complete the queued fields are read again with
 * real targets, and then the root is renamed and, if the template wants it, activated.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonDepth.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace engine {
namespace {

constexpr int kLayerCount = 32;

// Checks the shape of the tree; field values wait for Instantiate, which has the components to read them into.
class TemplateParser {
public:
    explicit TemplateParser(const std::string& templateSource) : source(templateSource) {}

    // Fills `out` from one node and recurses into its children. False means the fault is already
    // logged and `out` may be half filled, so the tree has to be dropped. `slot`, such as
    // "children[2]", names the node in messages until its own name is known.
    bool Node(const nlohmann::json& in, TemplateNode& out, const std::string& parentPath, const std::string& slot) {
        // Under "ShopUI/Panel" the segment "Buy" gives "ShopUI/Panel/Buy"; the root has an empty
        // parent path and gets no leading slash.
        const auto place = [&](const std::string& segment) {
            return parentPath.empty() ? segment : parentPath + "/" + segment;
        };
        if (!in.is_object()) {
            return Fail(place(slot), fmt::format("expected a node object, got {}", in.type_name()));
        }
        std::string segment = "GameObject";
        // "name" and "template" are read ahead of the loop because they decide the node's path,
        // which the loop needs for messages and children. The loop runs in key order, where
        // "active" and "children" come before "name".
        if (const auto name = in.find("name"); name != in.end()) {
            if (!name->is_string()) {
                return Fail(place(slot), "'name' must be a string");
            }
            out.name = name->get<std::string>();
            segment = out.name;
        }
        if (const auto nested = in.find("template"); nested != in.end()) {
            if (!nested->is_string()) {
                return Fail(place(segment), "'template' must be a resource path");
            }
            out.templatePath = nested->get<std::string>();
            if (out.name.empty()) {
                // "Prefabs/Common/Item" gives "Item". Without a slash rfind returns npos, npos + 1
                // wraps to 0 and the whole path is used.
                segment = out.templatePath.substr(out.templatePath.rfind('/') + 1);
            }
        }
        out.path = place(segment);
        if (!out.templatePath.empty() && !Resources::IsSafePath(out.templatePath)) {
            return Fail(out.path, fmt::format("refused template path '{}'", out.templatePath));
        }

        for (const auto& [key, value] : in.items()) {
            if (key == "name" || key == "template") {
                continue;
            }
            if (key == "active") {
                if (!value.is_boolean()) {
                    return Fail(out.path, "'active' must be true or false");
                }
                // Active, tag and layer stay unset when their key is absent, which lets a nested
                // node override some values and keep the rest.
                out.active = value.get<bool>();
            } else if (key == "tag") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                    return Fail(out.path, "'tag' must be a non-empty string");
                }
                out.tag = value.get<std::string>();
            } else if (key == "layer") {
                // 5.0 is refused as a float. The range is tested on 64 bits before narrowing to
                // int, so 31 passes while 32 and 4294967296 do not.
                if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                    value.get<std::int64_t>() >= kLayerCount) {
                    return Fail(out.path, fmt::format("'layer' must be a whole number from 0 to {}", kLayerCount - 1));
                }
                out.layer = value.get<int>();
            } else if (key == "components") {
                if (!Components(value, out)) {
                    return false;
                }
            } else if (key == "children") {
                if (!value.is_array()) {
                    return Fail(out.path, "'children' must be an array of nodes");
                }
                out.children.resize(value.size());
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (!Node(value[i], out.children[i], out.path, fmt::format("children[{}]", i))) {
                        return false;
                    }
                }
            } else if (ComponentRegistry::FindTransformByNodeKey(key) != nullptr) {
                // The key was looked up during parsing, so a transform type must be registered
                // before its templates load; otherwise its key, even "transform", ends in the
                // warning below and the values are lost.
                if (!out.transformKey.empty()) {
                    return Fail(out.path, fmt::format("both '{}' and '{}' given; a node has one transform",
                                                      out.transformKey, key));
                }
                if (!value.is_object()) {
                    return Fail(out.path, fmt::format("'{}' must be an object of fields", key));
                }
                out.transformKey = key;
                out.transform = value;
            } else {
                Log::Warning("Template '{}' node '{}': unknown key '{}' is ignored (not a node key nor the key of a "
                             "registered transform type)",
                             source, out.path, key);
            }
        }
        return true;
    }

private:
    bool Components(const nlohmann::json& in, TemplateNode& out) {
        if (!in.is_array()) {
            return Fail(out.path, "'components' must be an array");
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            const nlohmann::json& entry = in[i];
            const auto type = entry.is_object() ? entry.find("type") : entry.end();
            if (type == entry.end() || !type->is_string()) {
                return Fail(out.path, fmt::format("components[{}] needs a \"type\" name", i));
            }
            // The entry is copied whole, so the template does not depend on the parsed JSON, which
            // Parse and LoadFile drop when they return.
            TemplateComponent component{type->get<std::string>(), std::nullopt, entry};
            if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
                if (!enabled->is_boolean()) {
                    return Fail(out.path, fmt::format("components[{}] 'enabled' must be true or false", i));
                }
                component.enabled = enabled->get<bool>();
            }
            out.components.push_back(std::move(component));
        }
        return true;
    }

    bool Fail(const std::string& path, std::string_view problem) const {
        Log::Error("Template '{}' node '{}': {}", source, path, problem);
        return false;
    }

    const std::string& source;
};

// Builds one instance. It is the reference resolver of the fields it reads: the first pass only notes which
// fields hold object references; once the whole tree exists those fields are read again and the references
// resolved against the built objects, so a field may name a node that comes later in the file.
class TemplateBuilder final : public ReferenceResolver {
public:
    GameObject* Build(const ObjectTemplate& original, Transform* parent) {
        open.push_back(&original);
        GameObject* built = BuildNode(original.Root(), original, parent, nullptr);
        open.pop_back();
        if (built == nullptr) {
            // The failing node may sit deep in the tree, so everything is destroyed from the root.
            // `root` is still null when a root node's own nested template could not load.
            if (root != nullptr) {
                // Nothing woke (the root was held inactive), so this sends no hooks.
                GameObject::DestroyImmediate(root);
            }
            return nullptr;
        }
        // Must follow the full build, because Find can only reach nodes that exist, and precede
        // SetActive, so that Awake sees its references filled in.
        ResolveReferences();
        root->SetName(root->Name() + "(Clone)");
        // A template whose root is inactive is returned still inactive. Otherwise activation runs
        // component hooks, and the Ref notices if one destroys the object, where the bare pointer
        // would dangle.
        if (rootActive) {
            Ref<GameObject> alive(root);
            root->SetActive(true);
            if (!alive) {
                return nullptr; // an Awake destroyed it
            }
        }
        return root;
    }

    // ReadObjectReference calls this in both passes. While collecting, it reports success with
    // null even for a malformed reference, whose fault then shows in the second pass. Afterwards
    // {"ref": "Panel/Buy"} gives the node, and adding "component": "Button" gives the first Button
    // on it.
    bool ReadObject(const nlohmann::json& in, Object*& out, ReadContext& context) override {
        out = nullptr;
        if (collecting) {
            sawReference = true;
            return true;
        }
        const auto path = in.is_object() ? in.find("ref") : in.end();
        const auto component = in.is_object() ? in.find("component") : in.end();
        // The size test refuses stray keys: {"ref": "Panel", "x": 1} has two members where one is
        // expected.
        const std::size_t expectedSize = component != in.end() ? 2 : 1;
        if (path == in.end() || !path->is_string() || (component != in.end() && !component->is_string()) ||
            in.size() != expectedSize) {
            return context.Fail(fmt::format(
                "expected {{\"ref\": \"<path in the template>\"}} with an optional \"component\", got {}", in.dump()));
        }
        const std::string& nodePath = path->get_ref<const std::string&>();
        Transform* found = resolveBase->GetTransform()->Find(nodePath);
        if (found == nullptr) {
            return context.Fail(fmt::format("no node '{}' in the template", nodePath));
        }
        GameObject* node = found->GetGameObject();
        if (component == in.end()) {
            out = node;
            return true;
        }
        const std::string& typeName = component->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (type == nullptr) {
            return context.Fail(fmt::format("unknown component type '{}'", typeName));
        }
        for (const auto& candidate : node->Components()) {
            if (type->isInstance(*candidate)) {
                out = candidate.get();
                return true;
            }
        }
        return context.Fail(fmt::format("node '{}' has no {}", nodePath, typeName));
    }

private:
    // A field to read again once the tree is complete. Component and base are held by Ref because
    // they may be destroyed before then; the plain pointers lead into the registered types and the
    // templates, which stay put during the build.
    struct PendingField {
        Ref<Component> component;
        const ComponentField* field;
        const nlohmann::json* value;
        Ref<GameObject> base;
        const ObjectTemplate* source;
        const TemplateNode* node;
        std::string typeName;
    };

    template <class... Args>
    static void Warn(const ObjectTemplate& source, const TemplateNode& node, fmt::format_string<Args...> format,
                     Args&&... args) {
        Log::Warning("Template '{}' node '{}': {}", source.Source(), node.path,
                     fmt::format(format, std::forward<Args>(args)...));
    }

    // `base` is the root of the template instance the node belongs to; references are relative to it.
    GameObject* BuildNode(const TemplateNode& node, const ObjectTemplate& source, Transform* parent, GameObject* base) {
        // A nested node creates no object of its own. It takes the nested instance's root, already
        // built, and lays its values, components and children over it, so the outer values win.
        GameObject* object = node.templatePath.empty() ? CreateObject(node, parent) : BuildNested(node, source, parent);
        if (object == nullptr) {
            return nullptr;
        }
        // A template's root arrives without a base and becomes it. BuildNested starts again with
        // null, so a reference written inside an item template is looked up within that item,
        // while fields the outer node adds are looked up from the outer root.
        if (base == nullptr) {
            base = object;
        }
        ApplyNodeValues(node, source, *object, *base);
        for (const TemplateComponent& entry : node.components) {
            AddComponent(entry, node, source, *object, *base);
        }
        for (const TemplateNode& child : node.children) {
            if (BuildNode(child, source, object->GetTransform(), base) == nullptr) {
                return nullptr;
            }
        }
        return object;
    }

    GameObject* CreateObject(const TemplateNode& node, Transform* parent) {
        const ComponentType* transformType = ComponentRegistry::Find("Transform");
        if (!node.transformKey.empty()) {
            if (const ComponentType* keyed = ComponentRegistry::FindTransformByNodeKey(node.transformKey)) {
                transformType = keyed;
            }
        }
        GameObject* object = transformType->createObject(node.name.empty() ? "GameObject" : node.name, parent);
        // The first object made is the root of the whole instance, even when a nested template
        // describes it. It is switched off before anything is added, so components below it do not
        // wake until Build switches it on.
        if (root == nullptr) {
            root = object;
            root->SetActive(false);
        }
        return object;
    }

    GameObject* BuildNested(const TemplateNode& node, const ObjectTemplate& source, Transform* parent) {
        std::shared_ptr<ObjectTemplate> nested = Resources::Load<ObjectTemplate>(node.templatePath);
        if (!nested) {
            Log::Error("Template '{}' node '{}': cannot load template '{}'", source.Source(), node.path,
                       node.templatePath);
            return nullptr;
        }
        // Compared by address with the templates now being built. A template leaves `open` when
        // its subtree is done, so two items side by side may share one, while a template reached
        // again from inside itself is stopped before it recurses without end.
        if (std::find(open.begin(), open.end(), nested.get()) != open.end()) {
            Log::Error("Template '{}' node '{}': template '{}' contains itself", source.Source(), node.path,
                       node.templatePath);
            return nullptr;
        }
        // Held until the builder goes, not just for this call, because ResolveReferences still
        // reads the nested template's JSON.
        keepAlive.push_back(nested);
        open.push_back(nested.get());
        GameObject* object = BuildNode(nested->Root(), *nested, parent, nullptr);
        open.pop_back();
        return object;
    }

    // The node's own values, or a nested node's overrides of its instance's root.
    void ApplyNodeValues(const TemplateNode& node, const ObjectTemplate& source, GameObject& object, GameObject& base) {
        if (!node.templatePath.empty() && !node.name.empty()) {
            object.SetName(node.name);
        }
        if (node.active) {
            // Activating the root here would wake components too early, so its state is only noted
            // for Build. If the root is a nested instance, the inner value is noted first and the
            // outer one, if given, replaces it.
            if (&object == root) {
                rootActive = *node.active;
            } else {
                object.SetActive(*node.active);
            }
        }
        if (node.tag) {
            object.SetTag(*node.tag);
        }
        if (node.layer) {
            object.SetLayer(*node.layer);
        }
        if (node.transformKey.empty()) {
            return;
        }
        // The parser accepted the key because a transform type has it, and registrations stay.
        const ComponentType* type = ComponentRegistry::FindTransformByNodeKey(node.transformKey);
        // The types can differ on a nested node: its object came with the transform of the nested
        // root, so a "rect" override cannot apply to a plain Transform.
        if (!type->isInstance(*object.GetTransform())) {
            Warn(source, node, "'{}' is ignored: the object's transform is a {}, not a {}", node.transformKey,
                 object.GetTransform()->TypeName(), type->name);
        } else {
            ReadFields(*type, *object.GetTransform(), node.transform, node, source, base);
        }
    }

    void AddComponent(const TemplateComponent& entry, const TemplateNode& node, const ObjectTemplate& source,
                      GameObject& object, GameObject& base) {
        const ComponentType* type = ComponentRegistry::Find(entry.type);
        if (type == nullptr) {
            Warn(source, node, "unknown component type '{}'; the node is built without it", entry.type);
            return;
        }
        if (type->IsTransform()) {
            Warn(source, node, "{} is a transform, not a component: give it as the node's \"{}\"", entry.type,
                 type->nodeKey);
            return;
        }
        Component* component = object.AddComponent(type->create());
        if (entry.enabled && !*entry.enabled) {
            component->SetEnabled(false);
        }
        ReadFields(*type, *component, entry.fields, node, source, base);
    }

    // Field by field in declaration order, so one bad value costs only that field.
    void ReadFields(const ComponentType& type, Component& component, const nlohmann::json& values,
                    const TemplateNode& node, const ObjectTemplate& source, GameObject& base) {
        // Driven by the type's list, so key order in the file has no effect, and a field that is
        // left out keeps its value.
        for (const ComponentField& field : type.fields) {
            const auto value = values.find(field.name);
            if (value == values.end()) {
                continue;
            }
            if (field.readOnly) {
                Warn(source, node, "{} field '{}' is read-only; the value is ignored", type.name, field.name);
                continue;
            }
            // Reset for each field, so afterwards the flag tells whether reading this one met a
            // reference. A field refused now is not queued and warns once, not twice.
            sawReference = false;
            collecting = true;
            if (!ReadField(field, *value, component, type.name, node, source)) {
                continue;
            }
            if (sawReference) {
                pending.push_back(
                    {Ref<Component>(&component), &field, &*value, Ref<GameObject>(&base), &source, &node, type.name});
            }
        }
        // Walks the other way to report keys that match no field. A component entry still holds
        // "type" and "enabled", which were handled earlier; a transform object has no such
        // exemption.
        for (const auto& [key, value] : values.items()) {
            const bool entryKey = !type.IsTransform() && (key == "type" || key == "enabled");
            if (!entryKey && type.FindField(key) == nullptr) {
                Warn(source, node, "{} has no field '{}'; the value is ignored", type.name, key);
            }
        }
    }

    // Runs in both passes with a fresh context, so an error in one field does not stick to the
    // next. The second pass reads the whole value again, not just the reference inside it.
    bool ReadField(const ComponentField& field, const nlohmann::json& value, Component& component,
                   const std::string& typeName, const TemplateNode& node, const ObjectTemplate& source) {
        ReadContext context{ReadOptions{}};
        context.SetReferences(this);
        const ReadContext::Scope scope = context.EnterField(field.name);
        if (field.read(value, component, context)) {
            return true;
        }
        // A reader may return false without setting an error; the general text then still names
        // the field.
        Warn(source, node, "{} {}", typeName,
             context.Failed() ? context.Error() : fmt::format("field '{}': the value was refused", field.name));
        return false;
    }

    void ResolveReferences() {
        collecting = false;
        for (const PendingField& entry : pending) {
            Component* component = entry.component.Get();
            // Each entry brings its own base, since fields from several templates share the list.
            // An entry whose component or base is gone is passed over.
            resolveBase = entry.base.Get();
            if (component == nullptr || resolveBase == nullptr) {
                continue;
            }
            ReadField(*entry.field, *entry.value, *component, entry.typeName, *entry.node, *entry.source);
        }
        pending.clear();
    }

    std::vector<const ObjectTemplate*> open;                // templates being built, to catch one that contains itself
    std::vector<std::shared_ptr<ObjectTemplate>> keepAlive; // the pending fields point into them
    std::vector<PendingField> pending;
    GameObject* root = nullptr;
    bool rootActive = true;
    bool collecting = true;
    bool sawReference = false;
    GameObject* resolveBase = nullptr;
};

} // namespace

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJson(const nlohmann::json& json, std::string source) {
    // Reading the tree, copying its component entries and building the copy recurse once per level; a template
    // nested thousands deep would overflow the stack. Shipped templates nest fewer than twenty levels.
    if (JsonNestingDepth(json, kMaxNesting) > kMaxNesting) {
        // Each step down to a child costs two levels, the "children" array and the node object, so
        // 128 leaves room for a chain of roughly 64 nodes.
        Log::Error("Template '{}': nested deeper than {} levels", source, kMaxNesting);
        return nullptr;
    }
    auto result = std::make_shared<ObjectTemplate>();
    // Moved before parsing, because the parser keeps a reference to this string for its messages.
    result->source = std::move(source);
    if (!TemplateParser(result->source).Node(json, result->root, "", "root")) {
        return nullptr;
    }
    return result;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string source) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        Log::Error("Template '{}': not valid JSON: {}", source, error.what());
        return nullptr;
    }
    return FromJson(json, std::move(source));
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::LoadFile(const std::filesystem::path& file,
                                                         std::string_view resourcePath) {
    nlohmann::json json;
    if (!Resources::ReadJson(file, json)) {
        return nullptr;
    }
    // "Prefabs/UI/ShopUI" with a file ending in ".json" gives the source "Prefabs/UI/ShopUI.json",
    // which the log lines show.
    return FromJson(json, std::string(resourcePath) + file.extension().string());
}

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent) {
    // A new builder for each call starts with empty state, and its hold on nested templates ends
    // once no pending field needs them.
    return TemplateBuilder().Build(original, parent);
}

} // namespace engine
