/*
 * Clones a game object tree by writing each registered field to JSON and reading it back into a
 * fresh object. ObjectCopier works in passes: it lists the originals, makes an empty counterpart
 * for each, then copies the fields, and switches the root on last. It is also the reference
 * resolver for its own reads and writes, so the maps filled while objects are made decide where
 * each reference in a field ends up. One copier serves one copy, because those maps are never
 * cleared.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"

#include <cstddef>
#include <fmt/format.h>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Writes each field of the original and reads it into the copy, resolving references on the way: object
// references travel as instance ids and are mapped to the copies, assets travel as the pointers themselves.
class ObjectCopier final : public ReferenceResolver {
public:
    // Returns the new root, or null when activating it destroyed it.
    GameObject* Copy(const GameObject& original, Transform* parent) {
        // The whole original is listed before anything is made, so a copy placed inside the original's own
        // subtree is not copied in turn.
        std::vector<Source> sources;
        List(original, -1, sources);

        std::vector<GameObject*> made;
        made.reserve(sources.size());
        for (const Source& source : sources) {
            // List puts a parent before its children, so the parent's copy is already in `made` at
            // the same index. A root with children A and B, where A has child C, is listed as
            // root, A, C, B with parents -1, 0, 1, 0.
            Transform* copyParent =
                source.parent < 0 ? parent : made[static_cast<std::size_t>(source.parent)]->GetTransform();
            GameObject* copy = CreateLike(*source.object, copyParent);
            if (made.empty()) {
                copy->SetActive(false); // held until every field is set
            } else {
                copy->SetActive(source.object->ActiveSelf());
            }
            copy->SetTag(source.object->Tag());
            copy->SetLayer(source.object->Layer());
            Map(*source.object, *copy);
            made.push_back(copy);
        }
        // Fields wait until every object and component has its counterpart. Copied any earlier, a
        // reference to an object later in the list would find no copy and stay on the original.
        for (const auto& [from, to] : componentPairs) {
            CopyFields(*from.type, *from.component, *to);
        }

        GameObject* root = made.front();
        // The field pass has already run on the root's transform, so the world values set here
        // have the last word. Set before it, they could be overwritten by the copied fields.
        if (parent == nullptr) {
            root->GetTransform()->SetPosition(original.GetTransform()->Position());
            root->GetTransform()->SetEulerAngles(original.GetTransform()->EulerAngles());
        }
        root->SetName(original.Name() + "(Clone)");
        // An original that is itself inactive leaves its copy inactive, so nothing is activated
        // here.
        if (original.ActiveSelf()) {
            // Activation can run game code that destroys the new object, so the root is watched
            // through a Ref instead of trusting the raw pointer afterwards.
            Ref<GameObject> alive(root);
            root->SetActive(true);
            if (!alive) {
                return nullptr; // an Awake destroyed it
            }
        }
        return root;
    }

    // Null both for an object that was not copied and for one whose copy is gone by now.
    Object* CopyOf(const Object& original) const {
        const auto found = copies.find(&original);
        return found != copies.end() ? found->second.Get() : nullptr;
    }

    nlohmann::ordered_json WriteObject(const Object& object) override {
        // The id alone can't be turned back into an object, so the object is remembered under it
        // for ReadObject. The const is cast away because a field receives a plain Object pointer;
        // nothing is changed through it here. Writing the same object again keeps the first entry.
        written.emplace(object.InstanceId(), Ref<Object>(const_cast<Object*>(&object)));
        return {{"instanceId", object.InstanceId()}};
    }

    bool ReadObject(const nlohmann::json& in, Object*& out, ReadContext& context) override {
        const auto id = in.is_object() ? in.find("instanceId") : in.end();
        const auto found =
            id != in.end() && id->is_number_integer() ? written.find(id->get<std::int64_t>()) : written.end();
        if (found == written.end()) {
            return context.Fail(fmt::format("not a reference this copy wrote: {}", in.dump()));
        }
        // A target inside the copied tree becomes its copy, and one outside it is kept. If the
        // target has gone since it was written, the field reads as null and the read still
        // succeeds.
        Object* target = found->second.Get();
        Object* copy = target != nullptr ? CopyOf(*target) : nullptr;
        out = copy != nullptr ? copy : target;
        return true;
    }

    nlohmann::ordered_json WriteAsset(const std::type_info& type, std::shared_ptr<const void> asset) override {
        // The JSON carries the position in this list: the first asset written is 0, the next 1.
        // The list shares ownership, so an asset stays alive until its field has been read.
        assets.push_back({&type, std::move(asset)});
        return {{"copiedAsset", assets.size() - 1}};
    }

    bool ReadAsset(const nlohmann::json& in, const std::type_info& type, std::shared_ptr<const void>& out,
                   ReadContext& context) override {
        const auto index = in.is_object() ? in.find("copiedAsset") : in.end();
        if (index == in.end()) {
            return false;
        }
        // Anything but an unsigned number is turned into an index one past the end, so the range
        // check below refuses it too.
        const std::size_t at = index->is_number_unsigned() ? index->get<std::size_t>() : assets.size();
        // The stored pointer is to void and carries no type, so the type noted at writing must
        // match the one the field asks for before it is handed out.
        if (at >= assets.size() || *assets[at].type != type) {
            return context.Fail(fmt::format("not an asset this copy wrote: {}", in.dump()));
        }
        out = assets[at].asset;
        return true;
    }

private:
    struct Source {
        const GameObject* object;
        int parent; // index into the list; -1 for the root
    };
    struct TypedComponent {
        const ComponentType* type;
        const Component* component;
    };
    struct StashedAsset {
        const std::type_info* type;
        std::shared_ptr<const void> asset;
    };

    // Lists parents before children and skips destroyed children with everything below them. The
    // index is taken before the push, so it is this object's own position.
    static void List(const GameObject& object, int parent, std::vector<Source>& out) {
        const int index = static_cast<int>(out.size());
        out.push_back({&object, parent});
        for (const auto& child : object.Children()) {
            if (!child->IsDestroyed()) {
                List(*child, index, out);
            }
        }
    }

    GameObject* CreateLike(const GameObject& original, Transform* parent) {
        const Transform& transform = *original.GetTransform();
        const ComponentType* type = ComponentRegistry::Find(transform.TypeName());
        // The name alone is not enough: the field functions cast to the registered class without
        // checking, so isInstance must confirm that the object really is one.
        if (type == nullptr || !type->IsTransform() || !type->isInstance(transform)) {
            Log::Warning("Instantiate: '{}' has a transform of unregistered type {}; the copy gets a Transform",
                         transform.HierarchyPath(), TypeName(typeid(transform)));
            // The fallback needs a transform type registered as "Transform". Its fields are then
            // the ones copied; those the unregistered type adds are lost.
            type = ComponentRegistry::Find("Transform");
        }
        GameObject* copy = type->createObject(original.Name(), parent);
        componentPairs.push_back({{type, &transform}, copy->GetTransform()});
        return copy;
    }

    void Map(const GameObject& original, GameObject& copy) {
        copies.emplace(&original, Ref<Object>(&copy));
        copies.emplace(original.GetTransform(), Ref<Object>(copy.GetTransform()));
        for (const auto& component : original.Components()) {
            // The transform already has its counterpart from CreateLike, so creating one here
            // would double it.
            if (component.get() == original.GetTransform() || component->IsDestroyed()) {
                continue;
            }
            // An unregistered component gets no entry in `copies`, so references to it from inside
            // the tree keep pointing at the original component.
            const ComponentType* type = ComponentRegistry::Find(component->TypeName());
            if (type == nullptr || type->IsTransform() || !type->isInstance(*component)) {
                const Component& unregistered = *component;
                Log::Warning("Instantiate: '{}' has a component of unregistered type {}; the copy goes without it",
                             original.GetTransform()->HierarchyPath(), TypeName(typeid(unregistered)));
                continue;
            }
            Component* added = copy.AddComponent(type->create());
            added->SetEnabled(component->Enabled());
            copies.emplace(component.get(), Ref<Object>(added));
            componentPairs.push_back({{type, component.get()}, added});
        }
    }

    void CopyFields(const ComponentType& type, const Component& from, Component& to) {
        WriteOptions writeOptions;
        writeOptions.references = this;
        for (const ComponentField& field : type.fields) {
            // A field without a reader is marked read-only when its type is registered, so this
            // check also guards the call to read below.
            if (field.readOnly || !field.write) {
                continue;
            }
            const nlohmann::json value = field.write(from, writeOptions);
            // Each field gets its own context, so an error in one is not carried into the next. A
            // field that fails is logged and the rest are still copied.
            ReadContext context{ReadOptions{}};
            context.SetReferences(this);
            const ReadContext::Scope scope = context.EnterField(field.name);
            if (!field.read(value, to, context)) {
                Log::Warning("Instantiate: cannot copy {} of '{}': {}", type.name, from.GetTransform()->HierarchyPath(),
                             context.Failed() ? context.Error() : "field '" + field.name + "' refused its own value");
            }
        }
    }

    // From each original object, transform and component to its counterpart. The originals are
    // plain keys that are looked up but not followed.
    std::unordered_map<const Object*, Ref<Object>> copies;
    // In the order the counterparts were made, which is also the order their fields are copied in.
    std::vector<std::pair<TypedComponent, Component*>> componentPairs;
    std::unordered_map<std::int64_t, Ref<Object>> written;
    std::vector<StashedAsset> assets;
};

} // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    if (original.IsDestroyed()) {
        Log::Error("Instantiate: the original is destroyed");
        return nullptr;
    }
    return ObjectCopier().Copy(original, parent);
}

Component* InstantiateComponent(const Component& original, Transform* parent) {
    if (original.IsDestroyed() || original.GetGameObject() == nullptr) {
        Log::Error("Instantiate: the original component is destroyed");
        return nullptr;
    }
    // The copier has to outlive the copy, because its map is what finds the counterpart of the one
    // component asked for.
    ObjectCopier copier;
    GameObject* copy = copier.Copy(*original.GetGameObject(), parent);
    if (copy == nullptr) {
        return nullptr;
    }
    return dynamic_cast<Component*>(copier.CopyOf(original));
}

} // namespace engine
