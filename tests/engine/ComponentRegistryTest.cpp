/*
 * Checks the component registry from three sides: the engine's own types can be looked up,
 * registered types survive a write and read of their fields, and bad registrations are refused.
 * The small classes at the top are the inputs for the last of these. A ComponentType entry ties a
 * name to a factory, an instance check and a field list, and the round trip runs through those
 * members rather than through concrete classes.
 */
#include "engine/ComponentRegistry.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Declares no TypeName of its own, which Register must refuse.
class Nameless : public Component {};

class Impostor : public Component {
public:
    std::string_view TypeName() const override { return "Transform"; }
};

class Plain : public Component {
public:
    std::string_view TypeName() const override { return "RegistryPlain"; }
};

// Has a free name and a field list of its own, which leaves the node key as the thing
// RegisterTransform has to object to.
class KeyThief : public Transform {
public:
    std::string_view TypeName() const override { return "KeyThief"; }
    static const FieldList<KeyThief>& Fields() {
        static const FieldList<KeyThief> list;
        return list;
    }
};

using ComponentRegistryTest = testing_support::EngineFixture;

TEST_F(ComponentRegistryTest, EveryEngineTypeIsRegistered) {
    // Registered by RegisterEngineComponents() in ComponentRegistry.cpp: a type added there belongs here too.
    const char* engineTypes[] = {
        "Transform",
        "RectTransform",
        "SpriteRenderer",
        "SortingGroup",
        "Grid",
        "Tilemap",
        "TilemapRenderer",
        "Camera",
        "BoxCollider2D",
        "CircleCollider2D",
        "Animator",
        "ParticleSystem",
        "AudioSource",
        "Canvas",
        "CanvasScaler",
        "CanvasGroup",
        "Image",
        "Text",
        "Button",
        "Toggle",
        "ToggleGroup",
        "Slider",
        "ScrollRect",
        "InputField",
        "Mask",
        "EventSystem",
        "GridLayoutGroup",
        "HorizontalLayoutGroup",
        "VerticalLayoutGroup",
        "ContentSizeFitter",
        "LayoutElement",
    };
    for (const char* name : engineTypes) {
        const ComponentType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name, name);
    }
    // Compares addresses: lookup by node key and by name must reach the same entry, not two equal
    // ones.
    EXPECT_EQ(ComponentRegistry::FindTransformByNodeKey("transform"), ComponentRegistry::Find("Transform"));
    EXPECT_EQ(ComponentRegistry::FindTransformByNodeKey("rect"), ComponentRegistry::Find("RectTransform"));
}

// A registered type's every field must read back the value it writes, and its factory must make what its name
// says: a template or a copy relies on both for every type.
TEST_F(ComponentRegistryTest, EveryRegisteredTypeBuildsAndReadsBackItsOwnFields) {
    for (const std::string& name : ComponentRegistry::Names()) {
        const ComponentType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        // A transform comes into being with its object, so such types go through createObject;
        // others are created alone and attached to a fresh object.
        const auto make = [&]() -> Component* {
            if (type->IsTransform()) {
                return type->createObject(name, nullptr)->GetTransform();
            }
            return GameObject::Create(name)->AddComponent(type->create());
        };
        // One instance supplies the JSON and the other receives it, so the comparison reads what
        // the second object really holds.
        Component* first = make();
        Component* second = make();
        EXPECT_EQ(first->TypeName(), name);
        EXPECT_TRUE(type->isInstance(*first)) << name;
        for (const ComponentField& field : type->fields) {
            if (field.readOnly || !field.write) {
                continue;
            }
            const nlohmann::json written = field.write(*first, WriteOptions{});
            // Made anew for each field, so an error text from an earlier field cannot end up in
            // this message.
            ReadContext context{ReadOptions{}};
            EXPECT_TRUE(field.read(written, *second, context)) << name << "." << field.name << ": " << context.Error();
            EXPECT_EQ(nlohmann::json(field.write(*second, WriteOptions{})), written) << name << "." << field.name;
        }
    }
}

TEST_F(ComponentRegistryTest, RegistrationMistakesThrow) {
    EXPECT_THROW(ComponentRegistry::Register<Nameless>(), std::logic_error);
    EXPECT_THROW(ComponentRegistry::Register<Impostor>(), std::logic_error) << "the name is Transform's";
    EXPECT_THROW(ComponentRegistry::RegisterTransform<KeyThief>("transform"), std::logic_error);
    EXPECT_THROW(ComponentRegistry::RegisterTransform<KeyThief>("children"), std::logic_error);
    EXPECT_THROW(ComponentRegistry::RegisterTransform<KeyThief>(""), std::logic_error);
    // The refused calls must leave no entry behind.
    EXPECT_EQ(ComponentRegistry::Find("KeyThief"), nullptr);

    ComponentRegistry::Register<Plain>();
    const ComponentType* first = ComponentRegistry::Find("RegistryPlain");
    ComponentRegistry::Register<Plain>();
    EXPECT_EQ(ComponentRegistry::Find("RegistryPlain"), first) << "registering again keeps the entry";
}

} // namespace
} // namespace engine
