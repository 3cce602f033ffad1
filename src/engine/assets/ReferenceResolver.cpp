/*
 * Reads and writes the JSON form of object and asset references, leaving their meaning to a
 * ReferenceResolver when the read context or the write options carry one. The read functions deal
 * with null first and then ask the resolver; objects are checked against the wanted type, and
 * assets the resolver does not handle are loaded by path. The write functions also prefer the
 * resolver and use a fixed form when there is none.
 */
#include "engine/assets/ReferenceResolver.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <fmt/format.h>
#include <string>

namespace engine {

nlohmann::ordered_json ReferenceResolver::WriteObject(const Object& object) {
    return {{"instanceId", object.InstanceId()}};
}

// Returns false and sets no error, which sends ReadAssetReference on to the resource path form.
bool ReferenceResolver::ReadAsset(const nlohmann::json&, const std::type_info&, std::shared_ptr<const void>&,
                                  ReadContext&) {
    return false;
}

nlohmann::ordered_json ReferenceResolver::WriteAsset(const std::type_info&, std::shared_ptr<const void>) {
    return nullptr;
}

namespace detail {
namespace {

std::string Describe(const Object& object) {
    if (const auto* component = dynamic_cast<const Component*>(&object); component != nullptr) {
        const std::string type =
            component->TypeName().empty() ? TypeName(typeid(object)) : std::string(component->TypeName());
        return component->GetGameObject() != nullptr ? fmt::format("{} on '{}'", type, component->Name()) : type;
    }
    return fmt::format("'{}' ({})", object.Name(), TypeName(typeid(object)));
}

} // namespace

bool ReadObjectReference(const nlohmann::json& in, ReadContext& context, ObjectFilter accepts,
                         std::string_view wantedType, Object*& out) {
    out = nullptr;
    if (in.is_null()) {
        return true;
    }
    ReferenceResolver* resolver = context.References();
    if (resolver == nullptr) {
        return context.Fail("an object reference can only be read while objects are built from a template or copied");
    }
    Object* found = nullptr;
    if (!resolver->ReadObject(in, found, context)) {
        return false;
    }
    // Success with null is how the template builder's first pass answers, so it passes without a
    // type check. A field that accepts the node itself gets it before the components are searched.
    if (found == nullptr || accepts(found)) {
        out = found;
        return true;
    }
    // A node stands for its components, as the platform's object fields do.
    if (const auto* node = dynamic_cast<const GameObject*>(found)) {
        // The first live match in component order wins.
        for (const auto& component : node->Components()) {
            if (!component->IsDestroyed() && accepts(component.get())) {
                out = component.get();
                return true;
            }
        }
        return context.Fail(fmt::format("node '{}' has no {}", node->Name(), wantedType));
    }
    return context.Fail(fmt::format("the referenced {} is not of type {}", Describe(*found), wantedType));
}

nlohmann::ordered_json WriteObjectReference(const Object* object, const WriteOptions& options) {
    // A destroyed object is written as null, so the id of a dead object does not reach the output.
    if (object == nullptr || object->IsDestroyed()) {
        return nullptr;
    }
    if (options.references != nullptr) {
        return options.references->WriteObject(*object);
    }
    return {{"instanceId", object->InstanceId()}};
}

bool ReadAssetReference(const nlohmann::json& in, ReadContext& context, const std::type_info& type,
                        std::shared_ptr<const void> (*load)(std::string_view path), std::shared_ptr<const void>& out) {
    if (in.is_null()) {
        out = nullptr;
        return true;
    }
    if (ReferenceResolver* resolver = context.References();
        resolver != nullptr && resolver->ReadAsset(in, type, out, context)) {
        return true;
    }
    // A false from the resolver has two meanings: with an error set the read ends here, without
    // one the path form below is tried.
    if (context.Failed()) {
        return false;
    }
    const auto path = in.is_object() ? in.find("asset") : in.end();
    if (path == in.end() || !path->is_string() || in.size() != 1) {
        return context.Fail(fmt::format("expected {{\"asset\": \"<resource path>\"}} or null, got {}", in.dump()));
    }
    const std::string& text = path->get_ref<const std::string&>();
    // Resources logs why (refused path, no such file, a loader failure); the field names where it came from.
    std::shared_ptr<const void> asset = load(text);
    // The load goes into a local first, so a path that fails leaves `out` as it was.
    if (!asset) {
        return context.Fail(fmt::format("no {} asset at '{}'", TypeName(type), text));
    }
    out = std::move(asset);
    return true;
}

nlohmann::ordered_json WriteAssetReference(const std::type_info& type, std::shared_ptr<const void> asset,
                                           const WriteOptions& options) {
    if (!asset) {
        return nullptr;
    }
    if (options.references != nullptr) {
        return options.references->WriteAsset(type, std::move(asset));
    }
    // The pointer alone does not tell which path it was loaded from, so without a resolver an
    // asset is written as null.
    return nullptr;
}

} // namespace detail
} // namespace engine
