#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace UI {

// The fields of a UI part that its template's children fill by name (see UIBase): each field with the component
// of its own type that the named child carries, none when it carries none. A part lists its own fields first and
// then asks its base class, so a name a class declares hides its base's field of that name.
//
// A field is required unless declared Optional: a template without its child, or with a child that lacks the
// field's component, is a template fault the binding logs.
class FieldTable {
public:
    enum class Presence { Required, Optional };

    // What a fill found on the child.
    enum class Fill { NoField, Filled, MissingComponent };

    // A single field, filled by a child named ":" + name.
    template <class C> void Add(std::string name, engine::Ref<C>& field, Presence presence = Presence::Required) {
        AddEntry(std::move(name), false, presence, [&field](engine::GameObject& object) {
            field = Fetch<C>(object);
            return field.IsAlive();
        });
    }
    // A list field, filled in hierarchy order by the children named "[]" + a stem + digits, where name is the stem
    // followed by "List". Existing items stay: the binding appends (a child without the component adds none).
    template <class C>
    void AddList(std::string name, std::vector<engine::Ref<C>>& field, Presence presence = Presence::Required) {
        AddEntry(std::move(name), true, presence, [&field](engine::GameObject& object) {
            C* found = Fetch<C>(object);
            field.emplace_back(found);
            return found != nullptr;
        });
    }

    // Fills the single field of that name from the object.
    Fill Assign(std::string_view name, engine::GameObject& object) const;
    // Appends the object's component to the list field of that name.
    Fill Append(std::string_view name, engine::GameObject& object) const;
    bool Has(std::string_view name) const;
    size_t Count() const { return entries.size(); }
    // The required fields that no child named, in declaration order.
    std::vector<std::string> MissingRequired() const;

    // The component of type C the object carries: the object itself for a GameObject field, its transform for a
    // transform field.
    template <class C> static C* Fetch(engine::GameObject& object) {
        if constexpr (std::is_same_v<C, engine::GameObject>) {
            return &object;
        } else if constexpr (std::is_base_of_v<engine::Transform, C>) {
            return dynamic_cast<C*>(object.GetTransform());
        } else {
            return object.GetComponent<C>();
        }
    }

private:
    struct Entry {
        std::string name;
        bool isList = false;
        Presence presence = Presence::Required;
        std::function<bool(engine::GameObject&)> fill;
        mutable bool named = false;
    };

    void AddEntry(std::string name, bool isList, Presence presence, std::function<bool(engine::GameObject&)> fill);
    Fill Run(const Entry* entry, engine::GameObject& object) const;
    const Entry* Find(std::string_view name, bool isList) const;

    std::vector<Entry> entries;
};

} // namespace UI
