#pragma once

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

// Component types known by name, with their field lists: object templates build components through it and
// Instantiate copies them through it.
//
// Registering a component type. Give it a TypeName() and a FieldList of the fields a template may set:
//
//   class Spinner : public engine::Component {
//   public:
//       std::string_view TypeName() const override { return "Spinner"; }
//       static const engine::FieldList<Spinner>& Fields(); // defined in Spinner.cpp
//       float degreesPerSecond = 90;
//       engine::Ref<engine::Transform> target; // {"ref": "Wheel"} in a template
//   };
//
//   // Spinner.cpp
//   const engine::FieldList<Spinner>& Spinner::Fields() {
//       static const auto list = engine::FieldList<Spinner>()
//                                    .Add("degreesPerSecond", &Spinner::degreesPerSecond)
//                                    .Add("target", &Spinner::target);
//       return list;
//   }
//
// then add one line to the list its layer owns:
//   engine types:  `ComponentRegistry::Register<Spinner>();` in RegisterEngineComponents() (ComponentRegistry.cpp),
//                  and the type's name to the expected list in tests/engine/assets/ComponentRegistryTest.cpp;
//   game types:    the same call in the registration function of the type's subsystem folder
//                  (RegisterFoundationComponents, Core::RegisterGameComponents, ...), which Core::RegisterAll calls
//                  after each engine start, before any template is instantiated.
// A Transform subclass registers with RegisterTransform<T>("nodeKey"): a template node then makes its object with
// that transform when it has a "nodeKey": {fields} entry (RectTransform: "rect").
//
// There are no self-registering statics on purpose: the linker leaves out an object file of a static library that
// nothing references, and its registration with it, silently.

namespace engine {

// One field of a registered type, reading and writing through the type's FieldList.
struct ComponentField {
    std::string name;
    bool readOnly = false;
    std::function<bool(const nlohmann::json& value, Component& component, ReadContext& context)> read;
    std::function<nlohmann::ordered_json(const Component& component, const WriteOptions& options)> write;
};

struct ComponentType {
    std::string name;
    const std::type_info* type = &typeid(void);
    std::vector<ComponentField> fields;
    // The field functions cast to the registered type; check a component with this before using them.
    std::function<bool(const Component& component)> isInstance;
    // Component types: a fresh component, not yet attached.
    std::function<std::unique_ptr<Component>()> create;
    // Transform types: a new game object carrying this transform, as GameObject::Create makes one.
    std::function<GameObject*(std::string name, Transform* parent)> createObject;
    std::string nodeKey; // transform types: the template node key that selects this type

    bool IsTransform() const { return static_cast<bool>(createObject); }
    const ComponentField* FindField(std::string_view fieldName) const;
};

// Main thread only. Registering is a programming step, so mistakes in it throw.
class ComponentRegistry {
public:
    // Registers T under its TypeName(). Registering the same type again is harmless; another type under a taken
    // name, or a type without a name, throws std::logic_error.
    template <class T> static void Register() {
        static_assert(std::derived_from<T, Component>, "only components can be registered");
        static_assert(!std::derived_from<T, Transform>, "register transforms with RegisterTransform");
        static_assert(std::default_initializable<T>, "a registered component needs a default constructor");
        ComponentType type = Describe<T>();
        type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        Add(std::move(type));
    }

    template <class T> static void RegisterTransform(std::string nodeKey) {
        static_assert(std::derived_from<T, Transform>, "RegisterTransform is for Transform and its subclasses");
        static_assert(std::default_initializable<T>, "a registered transform needs a default constructor");
        ComponentType type = Describe<T>();
        type.createObject = [](std::string name, Transform* parent) {
            return GameObject::CreateWith<T>(std::move(name), parent);
        };
        type.nodeKey = std::move(nodeKey);
        Add(std::move(type));
    }

    // Component and transform types by name; null when none is registered.
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* FindTransformByNodeKey(std::string_view nodeKey);
    // Sorted, for tools and tests.
    static std::vector<std::string> Names();

private:
    template <class T> static ComponentType Describe() {
        // Read off an instance: the name lives in the TypeName() override, and stating it twice invites drift.
        const T sample{};
        ComponentType type;
        type.name = std::string(static_cast<const Component&>(sample).TypeName());
        if (type.name.empty()) {
            throw std::logic_error(TypeName<T>() + " must override TypeName() to be registered");
        }
        type.type = &typeid(T);
        type.isInstance = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
        if constexpr (Reflected<T>) {
            for (const auto& entry : T::Fields().Entries()) {
                const auto* field = &entry; // entries of a static list never move
                ComponentField erased{field->name, field->readOnly || !field->read, {}, {}};
                if (field->read) {
                    erased.read = [field](const nlohmann::json& value, Component& component, ReadContext& context) {
                        return field->read(value, static_cast<T&>(component), context);
                    };
                }
                if (field->write) {
                    erased.write = [field](const Component& component, const WriteOptions& options) {
                        return field->write(static_cast<const T&>(component), options);
                    };
                }
                type.fields.push_back(std::move(erased));
            }
        } else {
            static_assert(
                !requires { T::Fields(); }, "T::Fields() belongs to a base class: declare a FieldList for T itself");
        }
        return type;
    }

    static void Add(ComponentType type);
};

} // namespace engine
