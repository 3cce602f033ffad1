#pragma once

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

// Field codecs for references to engine objects and to assets, and the resolver they ask while objects are built
// from a template or copied.
//
// In a template:
//   {"ref": "Panel/Button"}                         the node at that path inside the template ("" is its root)
//   {"ref": "Panel/Button", "component": "Button"}  that node's first component of the registered type "Button"
//   {"asset": "Sprites/UI/btn"}                     an asset loaded through Resources
//   null                                            no reference
// A Ref<T> or T* field takes what the reference names when it is a T; a reference to a node fills a component
// field with the node's first component that is a T (so a Transform field can name a node).

namespace engine {

// Knows the objects of the tree being built or copied. Object references have no meaning outside it, so reading
// one without a resolver fails; assets by path need none.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;

    // Sets `out` to the referenced object, or leaves it null when the reference is to be resolved in a later pass
    // (the field is then read again). False after context.Fail for a bad reference.
    virtual bool ReadObject(const nlohmann::json& in, Object*& out, ReadContext& context) = 0;
    virtual nlohmann::ordered_json WriteObject(const Object& object);

    // An asset in a form of the resolver's own (a copy hands over the very pointer). False when `in` is not one.
    virtual bool ReadAsset(const nlohmann::json& in, const std::type_info& type, std::shared_ptr<const void>& out,
                           ReadContext& context);
    // Null by default: an asset does not know its path, so it is written only when a resolver can carry it.
    virtual nlohmann::ordered_json WriteAsset(const std::type_info& type, std::shared_ptr<const void> asset);
};

namespace detail {

using ObjectFilter = bool (*)(const Object*);

bool ReadObjectReference(const nlohmann::json& in, ReadContext& context, ObjectFilter accepts,
                         std::string_view wantedType, Object*& out);
nlohmann::ordered_json WriteObjectReference(const Object* object, const WriteOptions& options);

// Null, {"asset": path} (loaded with `load`) or the resolver's own form.
bool ReadAssetReference(const nlohmann::json& in, ReadContext& context, const std::type_info& type,
                        std::shared_ptr<const void> (*load)(std::string_view path), std::shared_ptr<const void>& out);
nlohmann::ordered_json WriteAssetReference(const std::type_info& type, std::shared_ptr<const void> asset,
                                           const WriteOptions& options);

template <class T> bool ReadTypedObject(const nlohmann::json& in, ReadContext& context, T*& out) {
    Object* found = nullptr;
    const ObjectFilter accepts = [](const Object* object) { return dynamic_cast<const T*>(object) != nullptr; };
    if (!ReadObjectReference(in, context, accepts, TypeName<T>(), found)) {
        return false;
    }
    out = found != nullptr ? dynamic_cast<T*>(found) : nullptr;
    return true;
}

} // namespace detail

template <class T>
requires std::derived_from<T, Object>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& in, Ref<T>& out, ReadContext& context) {
        T* target = nullptr;
        if (!detail::ReadTypedObject(in, context, target)) {
            return false;
        }
        out = target;
        return true;
    }
    static nlohmann::ordered_json Write(const Ref<T>& value, const WriteOptions& options) {
        return detail::WriteObjectReference(value.Get(), options);
    }
};

// Raw pointers as fields of components that live and die with their target's tree; anything held longer should
// be a Ref<T>.
template <class T>
requires std::derived_from<T, Object>
struct FieldCodec<T*> {
    static bool Read(const nlohmann::json& in, T*& out, ReadContext& context) {
        T* target = nullptr;
        if (!detail::ReadTypedObject(in, context, target)) {
            return false;
        }
        out = target;
        return true;
    }
    static nlohmann::ordered_json Write(T* value, const WriteOptions& options) {
        return detail::WriteObjectReference(value, options);
    }
};

// An asset field: std::shared_ptr<const Sprite> and the like, of any kind registered with Resources.
template <class T>
requires(!std::derived_from<std::remove_const_t<T>, Object>) struct FieldCodec<std::shared_ptr<T>> {
    using Asset = std::remove_const_t<T>;

    static bool Read(const nlohmann::json& in, std::shared_ptr<T>& out, ReadContext& context) {
        std::shared_ptr<const void> asset;
        const auto load = [](std::string_view path) -> std::shared_ptr<const void> {
            return Resources::Load<Asset>(path);
        };
        if (!detail::ReadAssetReference(in, context, typeid(Asset), load, asset)) {
            return false;
        }
        out = std::const_pointer_cast<Asset>(std::static_pointer_cast<const Asset>(asset));
        return true;
    }
    static nlohmann::ordered_json Write(const std::shared_ptr<T>& value, const WriteOptions& options) {
        return detail::WriteAssetReference(typeid(Asset), value, options);
    }
};

} // namespace engine
