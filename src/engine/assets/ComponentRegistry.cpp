/*
 * Keeps one table of component types by name, so code that holds only a string can find a type and
 * its fields. The first call that reaches the table also fills in the engine's own types. Add
 * checks a new type for clashes and throws before storing anything, so a refused type leaves the
 * table as it was. Entries are not removed or replaced afterwards, so pointers from the lookups
 * stay valid as the table grows. Transforms share the table with other components but can also be
 * found by node key.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Grid.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/ui/AnimatorScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace engine {
namespace {

struct RegistryState {
    // Keyed by type name. Growing an unordered_map moves no elements, which lets Find hand out
    // pointers into it.
    std::unordered_map<std::string, ComponentType> types;
    bool engineTypesRegistered = false;
};

// Declared ahead because State calls it, while its own registrations need State.
void RegisterEngineComponents();

RegistryState& State() {
    static RegistryState state;
    // On first use rather than from static initialisers, so no registration depends on link order or on an object
    // file being kept. The flag is set first: registering comes back through here.
    if (!state.engineTypesRegistered) {
        state.engineTypesRegistered = true;
        RegisterEngineComponents();
    }
    return state;
}

// Every engine component and transform type. Engine engineers add their type here.
void RegisterEngineComponents() {
    ComponentRegistry::RegisterTransform<Transform>("transform");
    ComponentRegistry::RegisterTransform<RectTransform>("rect");

    // World: rendering, tilemaps, physics, animation, effects, sound.
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<SortingGroup>();
    ComponentRegistry::Register<Grid>();
    ComponentRegistry::Register<Tilemap>();
    ComponentRegistry::Register<TilemapRenderer>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<AudioSource>();

    // UI canvas.
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<RecyclingScrollView>();
    ComponentRegistry::Register<InputField>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<EventSystem>();
    ComponentRegistry::Register<Shadow>();
    ComponentRegistry::Register<Outline>();
    ComponentRegistry::Register<AnimatorScale>();
}

} // namespace

// Compares names exactly, case included, and returns the first match or null. The pointer leads
// into this type's own field list, so it lasts only as long as that list is unchanged.
const ComponentField* ComponentType::FindField(std::string_view fieldName) const {
    for (const ComponentField& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

// Registering the same C++ type twice under one name is harmless: the first entry stays and the
// second, even with different fields, is dropped. A different C++ type under a taken name throws.
void ComponentRegistry::Add(ComponentType type) {
    RegistryState& state = State();
    if (const auto found = state.types.find(type.name); found != state.types.end()) {
        if (*found->second.type != *type.type) {
            throw std::logic_error("component type name '" + type.name + "' of " + TypeName(*type.type) +
                                   " is taken by " + TypeName(*found->second.type));
        }
        return; // registered already; keeping the entry keeps pointers to it valid
    }
    // Transforms skip this check, since they are written under a node key and not as an entry in
    // the component list.
    if (!type.IsTransform()) {
        // A template's component entry holds the fields beside these two keys of its own.
        for (const ComponentField& field : type.fields) {
            if (field.name == "type" || field.name == "enabled") {
                throw std::logic_error("component " + type.name + " cannot have a field named '" + field.name +
                                       "': templates use that key for the entry itself");
            }
        }
    }
    if (type.IsTransform()) {
        constexpr std::string_view kNodeKeys[] = {"name",       "active",   "tag",     "layer",
                                                  "components", "children", "template"};
        // The node key sits beside these keys in a template node, so it must differ from them:
        // "rect" passes, while "children" or an empty key throws.
        if (type.nodeKey.empty() ||
            std::find(std::begin(kNodeKeys), std::end(kNodeKeys), type.nodeKey) != std::end(kNodeKeys)) {
            throw std::logic_error("transform " + type.name + " needs a node key of its own, not '" + type.nodeKey +
                                   "'");
        }
        // The table is keyed by name, so a clash of node keys shows up only by walking all
        // entries. Two names may share a node key only if they stand for the same C++ type.
        for (const auto& [name, other] : state.types) {
            if (other.IsTransform() && other.nodeKey == type.nodeKey && *other.type != *type.type) {
                throw std::logic_error("transform node key '" + type.nodeKey + "' is taken by " + name);
            }
        }
    }
    // The key is copied out first, so it does not refer into the object that is being moved into
    // the map. The name is known to be free by now, so this always inserts.
    std::string name = type.name;
    state.types.insert_or_assign(std::move(name), std::move(type));
}

// Returns null for an unknown name. The view is copied into a string because the map is searched
// by its own key type.
const ComponentType* ComponentRegistry::Find(std::string_view name) {
    RegistryState& state = State();
    const auto found = state.types.find(std::string(name));
    return found != state.types.end() ? &found->second : nullptr;
}

// Walks the whole table, as there is no index by node key. An empty key finds nothing, because Add
// refuses transforms without one.
const ComponentType* ComponentRegistry::FindTransformByNodeKey(std::string_view nodeKey) {
    for (const auto& [name, type] : State().types) {
        if (type.IsTransform() && type.nodeKey == nodeKey) {
            return &type;
        }
    }
    return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, type] : State().types) {
        names.push_back(name);
    }
    // The map has no fixed order, so sorting gives callers the same list whatever the order of
    // registration.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
