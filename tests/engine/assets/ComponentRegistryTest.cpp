/*
 * Tests how component fields travel between JSON and objects, with the registry's entries as the
 * common path. A table of values is put through a template, an instance and a copy of that
 * instance, then read back through each field's writer. A second template does the same for
 * references and assets, where a copy has to point at its own nodes. LiveFieldsTest applies single
 * fields to objects already on a canvas and looks at the resulting layout, text or graphic.
 * Registration refusals are covered with small classes local to the test.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
namespace {

// Gives no type name of its own, so there is nothing to file it under and Register has to throw.
class Nameless : public Component {};

// Claims a name that is already taken; accepting it would make a lookup of Transform ambiguous.
class Impostor : public Component {
public:
    std::string_view TypeName() const override { return "Transform"; }
};

// The well-formed case: its own name and no fields, used to show that a second registration
// changes nothing.
class Plain : public Component {
public:
    std::string_view TypeName() const override { return "RegistryPlain"; }
};

// Its name is free and its single field is an ordinary bool, so the refusal has to come from the
// field's key, "enabled".
class FieldThief : public Component {
public:
    std::string_view TypeName() const override { return "FieldThief"; }
    bool enabled = true;
    static const FieldList<FieldThief>& Fields() {
        static const auto list = FieldList<FieldThief>().Add("enabled", &FieldThief::enabled);
        return list;
    }
};

// Derives from Transform but supplies its own name and field list, so the tests below vary just
// the node key.
class KeyThief : public Transform {
public:
    std::string_view TypeName() const override { return "KeyThief"; }
    static const FieldList<KeyThief>& Fields() {
        static const FieldList<KeyThief> list;
        return list;
    }
};

// Registered by RegisterEngineComponents() in ComponentRegistry.cpp: a type added there belongs here too, and
// in the table of field values below.
constexpr const char* kEngineTypes[] = {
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
    "RecyclingScrollView",
    "InputField",
    "Mask",
    "EventSystem",
    "GridLayoutGroup",
    "HorizontalLayoutGroup",
    "VerticalLayoutGroup",
    "ContentSizeFitter",
    "LayoutElement",
    "Shadow",
    "Outline",
    "AnimatorScale",
};

using ComponentRegistryTest = testing_support::EngineFixture;

TEST_F(ComponentRegistryTest, EveryEngineTypeIsRegistered) {
    for (const char* name : kEngineTypes) {
        const ComponentType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->name, name);
    }
    EXPECT_EQ(ComponentRegistry::FindTransformByNodeKey("transform"), ComponentRegistry::Find("Transform"));
    EXPECT_EQ(ComponentRegistry::FindTransformByNodeKey("rect"), ComponentRegistry::Find("RectTransform"));
}

// A registered type's every field must read back the value it writes, and its factory must make what its name
// says: a template or a copy relies on both for every type.
TEST_F(ComponentRegistryTest, EveryRegisteredTypeBuildsAndReadsBackItsOwnFields) {
    for (const std::string& name : ComponentRegistry::Names()) {
        const ComponentType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        // Builds a component from its registry entry alone. A transform type makes the whole
        // object and its transform is taken from it; another type is created by its factory and
        // handed to a new object.
        const auto make = [&]() -> Component* {
            if (type->IsTransform()) {
                return type->createObject(name, nullptr)->GetTransform();
            }
            return GameObject::Create(name)->AddComponent(type->create());
        };
        Component* first = make();
        Component* second = make();
        EXPECT_EQ(first->TypeName(), name);
        EXPECT_TRUE(type->isInstance(*first)) << name;
        for (const ComponentField& field : type->fields) {
            if (field.readOnly || !field.write) {
                continue;
            }
            const nlohmann::json written = field.write(*first, WriteOptions{});
            ReadContext context{ReadOptions{}};
            EXPECT_TRUE(field.read(written, *second, context)) << name << "." << field.name << ": " << context.Error();
            EXPECT_EQ(nlohmann::json(field.write(*second, WriteOptions{})), written) << name << "." << field.name;
        }
    }
}

// Values unlike the defaults, so a field bound to the wrong member, a setter that drops its value or a copy that
// reads fields in an order that clamps them shows up as a mismatch. References and assets need other objects
// and files; the fields listed in `elsewhere` are checked below and, for the tiles, in TilemapTest.
struct FieldValuesCase {
    const char* type;
    // JSON object whose keys are field names, with vectors and colours as arrays and enums by
    // name.
    const char* values;
    // Space-separated names of fields that this row leaves out; a writable field found in neither
    // place fails the test.
    const char* elsewhere = "";
};

// Rows can depend on read order: the Slider's 15 lies inside 10 to 20 but outside a new slider's
// range, which turns 7 into 1 in the last test, so the bounds have to be applied before the value.
const FieldValuesCase kFieldValues[] = {
    {"Transform", R"({"position": [1, 2, 3], "euler": [0, 180, 45], "scale": [2, 1, 1]})"},
    {"RectTransform", R"({"anchorMin": [0, 0.25], "anchorMax": [1, 0.5], "pivot": [0, 1], "sizeDelta": [-20, 40],
                         "anchoredPosition": [5, -6], "euler": [0, 0, 30], "scale": [2, 2, 1]})"},
    {"SpriteRenderer", R"({"color": [1, 0.5, 0, 0.25], "flipX": true, "flipY": false, "sortingLayerName": "Characters",
                          "sortingOrder": 7})",
     "sprite"},
    {"SortingGroup", R"({"sortingLayerName": "Effects", "sortingOrder": -3})"},
    {"Grid", R"({"cellSize": [1, 0.5, 0]})"},
    {"Tilemap", R"({"tileAnchor": [0, 1, 0]})", "tiles"},
    {"TilemapRenderer", R"({"sortingLayerName": "Ground", "sortingOrder": 2})"},
    {"Camera", R"({"orthographicSize": 7.5, "backgroundColor": [0, 0.5, 1, 1]})"},
    {"BoxCollider2D", R"({"offset": [0.5, -0.25], "isTrigger": true, "size": [2, 3]})"},
    {"CircleCollider2D", R"({"offset": [-1, 2], "isTrigger": true, "radius": 1.5})"},
    {"Animator", R"({"speed": 2, "updateMode": "UnscaledTime", "keepAnimatorStateOnDisable": true})", "controller"},
    {"ParticleSystem", R"({"duration": 2, "loop": false, "playOnAwake": false, "startLifetime": 1.5,
                          "simulationSpeed": 3, "useUnscaledTime": true, "stopAction": "Destroy"})"},
    {"AudioSource", R"({"loop": true, "volume": 0.5, "mute": true, "playOnAwake": false})", "clip"},
    {"Canvas", R"({"sortingOrder": 4, "overrideSorting": true, "scaleFactor": 2})"},
    {"CanvasScaler", R"({"uiScaleMode": "ConstantPixelSize", "referenceResolution": [720, 1280],
                        "screenMatchMode": "Expand", "matchWidthOrHeight": 0.5, "scaleFactor": 2,
                        "referencePixelsPerUnit": 50})"},
    {"CanvasGroup", R"({"alpha": 0.5, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true})"},
    {"Image", R"({"color": [1, 0, 0, 0.5], "raycastTarget": false, "imageType": "Filled", "fillMethod": "Horizontal",
                 "fillOrigin": 1, "fillClockwise": false, "fillAmount": 0.25, "preserveAspect": true,
                 "materialName": "UI/Additive"})",
     "sprite"},
    {"Text", R"({"color": [0, 0, 1, 1], "raycastTarget": false, "text": "<b>Hi</b>", "richText": false, "fontSize": 30,
                "lineSpacing": 1.5, "alignment": "MiddleCenter", "bold": true, "outlineColor": [0, 0, 0, 1],
                "outlineWidth": 2, "underlayColor": [0.5, 0.5, 0.5, 1], "underlayOffset": [1, -1]})"},
    {"Button", R"({"interactable": false, "transition": "None",
                  "colors": {"normalColor": [1, 1, 0, 1], "pressedColor": [0, 1, 0, 1], "colorMultiplier": 2}})",
     "targetGraphic"},
    {"Toggle", R"({"interactable": false, "transition": "None", "colors": {"disabledColor": [1, 0, 0, 1]},
                  "isOn": true})",
     "targetGraphic graphic group"},
    {"ToggleGroup", R"({"allowSwitchOff": true})"},
    {"Slider", R"({"interactable": true, "transition": "ColorTint", "colors": {"selectedColor": [0, 0, 1, 1]},
                  "direction": "TopToBottom", "minValue": 10, "maxValue": 20, "wholeNumbers": true, "value": 15})",
     "targetGraphic fillRect handleRect"},
    {"ScrollRect", R"({"horizontal": false, "vertical": true, "movementType": "Clamped", "elasticity": 0.3,
                      "inertia": false, "decelerationRate": 0.5})",
     "content viewport"},
    {"RecyclingScrollView", R"({"scrollDirection": "Horizontal", "spacing": 6, "padding": {"left": 1, "right": 2,
                               "top": 3, "bottom": 4}, "lookAheadBefore": 50, "lookAheadAfter": 75})"},
    {"InputField", R"({"interactable": false, "transition": "None", "colors": {"highlightedColor": [1, 1, 1, 0.5]},
                      "characterLimit": 5, "readOnly": true, "text": "Tindl"})",
     "targetGraphic textComponent placeholder"},
    {"Mask", R"({"showMaskGraphic": false})"},
    {"EventSystem", R"({"pixelDragThreshold": 25})"},
    {"GridLayoutGroup", R"({"padding": {"left": 1, "right": 2, "top": 3, "bottom": 4}, "childAlignment": "LowerRight",
                           "startCorner": "LowerLeft", "startAxis": "Vertical", "cellSize": [50, 60],
                           "spacing": [4, 6], "constraint": "FixedRowCount", "constraintCount": 3})"},
    {"HorizontalLayoutGroup", R"({"padding": {"left": 5, "top": 6}, "childAlignment": "MiddleRight", "spacing": 8,
                                 "childControlWidth": false, "childControlHeight": true,
                                 "childForceExpandWidth": true, "childForceExpandHeight": false,
                                 "childScaleWidth": true, "childScaleHeight": false, "reverseArrangement": true})"},
    {"VerticalLayoutGroup", R"({"padding": {"right": 7, "bottom": 9}, "childAlignment": "UpperCenter", "spacing": -4,
                               "childControlWidth": true, "childControlHeight": false,
                               "childForceExpandWidth": false, "childForceExpandHeight": true,
                               "childScaleWidth": false, "childScaleHeight": true, "reverseArrangement": false})"},
    {"ContentSizeFitter", R"({"horizontalFit": "PreferredSize", "verticalFit": "MinSize"})"},
    {"LayoutElement", R"({"ignoreLayout": true, "minWidth": 1, "minHeight": 2, "preferredWidth": 3,
                         "preferredHeight": 4, "flexibleWidth": 5, "flexibleHeight": 6, "layoutPriority": 7})"},
    {"Shadow", R"({"effectColor": [1, 0, 0, 1], "effectDistance": [3, -4], "useGraphicAlpha": false})"},
    {"Outline", R"({"effectColor": [0, 1, 0, 0.5], "effectDistance": [2, 2], "useGraphicAlpha": false})"},
    // The tracks are lists of curves, which the table's vector form cannot state: AnimatorScaleTest reads them.
    {"AnimatorScale", R"({})", "animator tracks"},
};

// Only the members `expected` names: a colour block given in part is still written whole.
void ExpectWritten(const nlohmann::json& expected, const nlohmann::json& actual, const std::string& where) {
    // Descends while both sides are objects and extends the path in "where" on the way, so a
    // mismatch is reported as, for example, "template colors.normalColor.r".
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            // Needed before the next line: operator[] on a const json must not be given a missing
            // key. The assertion leaves this call only; the callers carry on with their other
            // keys.
            ASSERT_TRUE(actual.contains(key)) << where << "." << key << " is not written";
            ExpectWritten(value, actual[key], where + "." + key);
        }
        return;
    }
    // Plain values are compared here, and so is an object against a non-object, which fails.
    // Numbers compare by value in nlohmann::json, so a 2 in the table equals a written 2.0.
    EXPECT_EQ(actual, expected) << where;
}

// The table writes vectors and colours as arrays; the field lists write them as objects.
nlohmann::json Normalised(const nlohmann::json& value) {
    // Objects are rebuilt member by member because arrays can sit deeper, as the colours inside a
    // Button's "colors" do.
    if (value.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            out[key] = Normalised(member);
        }
        return out;
    }
    if (!value.is_array()) {
        return value;
    }
    static const char* const vector[] = {"x", "y", "z"};
    static const char* const colour[] = {"r", "g", "b", "a"};
    // The length decides the names: [5, -6] becomes x 5, y -6, and [1, 0, 0, 0.5] becomes r 1, g
    // 0, b 0, a 0.5. Arrays must have no more than four elements, as there are no names beyond
    // that.
    const char* const* names = value.size() == 4 ? colour : vector;
    nlohmann::json out = nlohmann::json::object();
    for (std::size_t i = 0; i < value.size(); ++i) {
        out[names[i]] = value[i];
    }
    return out;
}

// Takes each row through JSON, template, built object and copy, then compares both objects with
// the row itself, so an error that the two share still shows.
TEST_F(ComponentRegistryTest, EngineTypesTakeEveryFieldFromATemplateAndKeepItInACopy) {
    std::set<std::string> covered;
    WriteOptions options;
    // The table spells enums as names such as "Filled", so the writers have to do the same.
    options.enumsAsNames = true;
    for (const FieldValuesCase& c : kFieldValues) {
        SCOPED_TRACE(c.type);
        covered.insert(c.type);
        const ComponentType* type = ComponentRegistry::Find(c.type);
        ASSERT_NE(type, nullptr);
        const nlohmann::json values = nlohmann::json::parse(c.values);

        // Every writable field is given here or named as checked elsewhere, so a new field gets a value too.
        std::istringstream elsewhereList(c.elsewhere);
        // Splits the list at white space, so "content viewport" gives two names.
        std::set<std::string> elsewhere{std::istream_iterator<std::string>(elsewhereList), {}};
        for (const ComponentField& field : type->fields) {
            if (!field.readOnly) {
                EXPECT_TRUE(values.contains(field.name) || elsewhere.contains(field.name))
                    << field.name << " has no value in the table";
            }
        }

        // Components sit on a rect, which UI types need and world types do not mind.
        nlohmann::json node = {{"name", "Node"}, {"rect", nlohmann::json::object()}};
        // A transform type is the node's own transform: its values go under its node key, and the
        // default "rect" is erased first so the node does not carry two. For the Transform row
        // that leaves "name" and "transform".
        if (type->IsTransform()) {
            node.erase("rect");
            node[type->nodeKey] = values;
        } else {
            // The "type" key goes into a copy, because the loop at the end takes each key of the
            // row's values for a field name.
            nlohmann::json component = values;
            component["type"] = c.type;
            node["components"] = nlohmann::json::array({component});
        }
        auto original = ObjectTemplate::FromJson(node, std::string("case ") + c.type);
        ASSERT_NE(original, nullptr);
        GameObject* built = Instantiate(*original);
        ASSERT_NE(built, nullptr);
        // Copies the live object instead of building from the template again, so what the copy
        // holds came through the first object.
        GameObject* copy = Instantiate(*built);
        ASSERT_NE(copy, nullptr);

        // Gets at the component without naming its class: the transform directly, others by the
        // entry's isInstance. A null result is caught by the assertions that follow.
        const auto find = [&](GameObject* object) -> Component* {
            if (type->IsTransform()) {
                return object->GetTransform();
            }
            for (const auto& component : object->Components()) {
                if (type->isInstance(*component)) {
                    return component.get();
                }
            }
            return nullptr;
        };
        Component* fromTemplate = find(built);
        Component* fromCopy = find(copy);
        ASSERT_NE(fromTemplate, nullptr);
        ASSERT_NE(fromCopy, nullptr);
        // Walks the row's keys rather than the type's fields, since fields checked elsewhere have
        // no expected value here. A misspelt key finds no field and stops the test.
        for (const auto& [name, value] : values.items()) {
            const ComponentField* field = type->FindField(name);
            ASSERT_NE(field, nullptr) << name;
            const nlohmann::json expected = Normalised(value);
            ExpectWritten(expected, field->write(*fromTemplate, options), "template " + name);
            ExpectWritten(expected, field->write(*fromCopy, options), "copy " + name);
        }
    }
    // Catches a type that is in kEngineTypes but was given no row, which the loop above cannot
    // notice.
    for (const char* name : kEngineTypes) {
        EXPECT_TRUE(covered.contains(name)) << name << " has no row of field values";
    }
}

// Paths inside the template name the referenced nodes; a copy's references point into the copy.
const char* const kReferencesTemplate = R"({
    "name": "Refs", "rect": {}, "components": [{"type": "Canvas"}],
    "children": [
        {"name": "Options", "rect": {}, "components": [{"type": "ToggleGroup", "allowSwitchOff": true}], "children": [
            {"name": "Sound", "rect": {}, "components": [
                {"type": "Image"},
                {"type": "Toggle", "isOn": true, "graphic": {"ref": "Options/Sound/Check"},
                 "group": {"ref": "Options", "component": "ToggleGroup"}}],
             "children": [{"name": "Check", "rect": {}, "components": [{"type": "Image"}]}]}]},
        {"name": "List", "rect": {}, "components": [
            {"type": "ScrollRect", "content": {"ref": "List/View/Items"}, "viewport": {"ref": "List/View"}}],
         "children": [{"name": "View", "rect": {}, "components": [{"type": "Image"}, {"type": "Mask"}],
                       "children": [{"name": "Items", "rect": {}}]}]},
        {"name": "Name", "rect": {}, "components": [
            {"type": "Image"},
            {"type": "InputField", "textComponent": {"ref": "Name/Typed"},
             "placeholder": {"ref": "Name/Hint", "component": "Text"}}],
         "children": [{"name": "Typed", "rect": {}, "components": [{"type": "Text"}]},
                      {"name": "Hint", "rect": {}, "components": [{"type": "Text", "text": "Your name"}]}]},
        {"name": "Volume", "rect": {}, "components": [
            {"type": "Slider", "fillRect": {"ref": "Volume/Fill"}, "handleRect": {"ref": "Volume/Handle"},
             "targetGraphic": {"ref": "Volume/Handle", "component": "Image"}}],
         "children": [{"name": "Fill", "rect": {}}, {"name": "Handle", "rect": {}, "components": [{"type": "Image"}]}]},
        {"name": "Icon", "rect": {}, "components": [
            {"type": "Image", "sprite": {"asset": "Sprites/Test/Chest"}},
            {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/Test/Chest"}},
            {"type": "Animator", "controller": {"asset": "Animators/Test/Chest"}},
            {"type": "AudioSource", "clip": {"asset": "Audio/Test/Click"}, "playOnAwake": false}]}
    ]
})";

// Checks references by identity. The same paths are looked up under the built object and under its
// copy, so a copied reference that still led into the original would show another id.
TEST_F(ComponentRegistryTest, ReferenceAndAssetFieldsResolveInATemplateAndFollowACopy) {
    struct Case {
        const char* node;
        const char* type;
        const char* field;
        const char* target;
        const char* targetType;
    };
    // The template states some targets by node alone and some with a component name, yet both
    // forms must end at the right type: Name/Typed and Name/Hint each have to give a Text.
    const Case cases[] = {
        {"Options/Sound", "Toggle", "graphic", "Options/Sound/Check", "Image"},
        {"Options/Sound", "Toggle", "group", "Options", "ToggleGroup"},
        {"List", "ScrollRect", "content", "List/View/Items", "RectTransform"},
        {"List", "ScrollRect", "viewport", "List/View", "RectTransform"},
        {"Name", "InputField", "textComponent", "Name/Typed", "Text"},
        {"Name", "InputField", "placeholder", "Name/Hint", "Text"},
        {"Volume", "Slider", "fillRect", "Volume/Fill", "RectTransform"},
        {"Volume", "Slider", "handleRect", "Volume/Handle", "RectTransform"},
        {"Volume", "Slider", "targetGraphic", "Volume/Handle", "Image"},
    };
    // Finds a component by node path below the root and by type name. Returns null for an unknown
    // path or type, or when the node has no such component.
    const auto component = [](GameObject* root, const char* path, const char* typeName) -> Component* {
        Transform* node = root->GetTransform()->Find(path);
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (node == nullptr || type == nullptr) {
            return nullptr;
        }
        if (type->IsTransform()) {
            return node;
        }
        for (const auto& candidate : node->GetGameObject()->Components()) {
            if (type->isInstance(*candidate)) {
                return candidate.get();
            }
        }
        return nullptr;
    };

    auto original = ObjectTemplate::Parse(kReferencesTemplate, "references");
    ASSERT_NE(original, nullptr);
    GameObject* built = Instantiate(*original);
    ASSERT_NE(built, nullptr);
    GameObject* copy = Instantiate(*built);
    ASSERT_NE(copy, nullptr);
    // Both objects exist before either is checked, so an active toggle of the copy that had joined
    // the original's group would be seen in the first pass.
    for (GameObject* root : {built, copy}) {
        const char* which = root == built ? "template" : "copy";
        for (const Case& c : cases) {
            Component* holder = component(root, c.node, c.type);
            Component* target = component(root, c.target, c.targetType);
            ASSERT_NE(holder, nullptr) << which << " " << c.node;
            ASSERT_NE(target, nullptr) << which << " " << c.target;
            // Written without a resolver, a reference is the instance id of what it holds.
            const nlohmann::json written = ComponentRegistry::Find(c.type)->FindField(c.field)->write(*holder, {});
            EXPECT_EQ(written, nlohmann::json({{"instanceId", target->InstanceId()}}))
                << which << ": " << c.type << "." << c.field << " should hold " << c.target;
        }
        // The cast holds because the Options/Sound rows above already asserted that this component
        // exists and found it by its type.
        auto* toggle = static_cast<Toggle*>(component(root, "Options/Sound", "Toggle"));
        // Holding the group is not enough: the toggle has to be entered in the group's own list,
        // and be its one active member.
        EXPECT_EQ(toggle->Group()->ActiveToggles(), (std::vector<Toggle*>{toggle})) << which << ": registered";

        GameObject* icon = root->GetTransform()->Find("Icon")->GetGameObject();
        // Loading the same path again must give an equal handle, so equality shows which asset the
        // field holds.
        EXPECT_EQ(icon->GetComponent<Image>()->GetSprite(), Resources::Load<Sprite>("Sprites/Test/Chest")) << which;
        EXPECT_EQ(icon->GetComponent<SpriteRenderer>()->sprite, Resources::Load<Sprite>("Sprites/Test/Chest")) << which;
        EXPECT_EQ(icon->GetComponent<Animator>()->controller,
                  Resources::Load<AnimatorController>("Animators/Test/Chest"))
            << which;
        EXPECT_EQ(icon->GetComponent<AudioSource>()->clip, Resources::Load<AudioClip>("Audio/Test/Click")) << which;
    }
}

TEST_F(ComponentRegistryTest, RegistrationMistakesThrow) {
    EXPECT_THROW(ComponentRegistry::Register<Nameless>(), std::logic_error);
    EXPECT_THROW(ComponentRegistry::Register<Impostor>(), std::logic_error) << "the name is Transform's";
    EXPECT_THROW(ComponentRegistry::Register<FieldThief>(), std::logic_error) << "a template entry's own key";
    // A refused registration must store nothing, or the type could still be found by name.
    EXPECT_EQ(ComponentRegistry::Find("FieldThief"), nullptr);
    EXPECT_THROW(ComponentRegistry::RegisterTransform<KeyThief>("transform"), std::logic_error);
    // A template node lists its child nodes under "children", so a transform stored under that key
    // would collide with them.
    EXPECT_THROW(ComponentRegistry::RegisterTransform<KeyThief>("children"), std::logic_error);
    EXPECT_THROW(ComponentRegistry::RegisterTransform<KeyThief>(""), std::logic_error);
    EXPECT_EQ(ComponentRegistry::Find("KeyThief"), nullptr);

    ComponentRegistry::Register<Plain>();
    // The address is compared before and after: a pointer obtained earlier must stay the entry in
    // use.
    const ComponentType* first = ComponentRegistry::Find("RegistryPlain");
    ComponentRegistry::Register<Plain>();
    EXPECT_EQ(ComponentRegistry::Find("RegistryPlain"), first) << "registering again keeps the entry";
}

// Fields read onto objects that are already live, as when a template's values are laid over a built object:
// the values must go through the setters, or layouts go stale and widgets show the old state.
class LiveFieldsTest : public testing_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }

    // Applies one field through the registry entry found by the component's own type name. A
    // failed assertion ends this helper but not the test that called it.
    static void Read(Component& component, const char* fieldName, const nlohmann::json& value) {
        const ComponentType* type = ComponentRegistry::Find(component.TypeName());
        ASSERT_NE(type, nullptr) << component.TypeName();
        const ComponentField* field = type->FindField(fieldName);
        ASSERT_NE(field, nullptr) << fieldName;
        ReadContext context{ReadOptions{}};
        EXPECT_TRUE(field->read(value, component, context)) << fieldName << ": " << context.Error();
    }

    // Makes a rect with the given area and puts a T on it, under the canvas unless a parent is
    // passed.
    template <class T> T* Add(const char* name, Rect area, Transform* parent = nullptr) {
        return MakeRect(name, parent != nullptr ? parent : canvas, area)->GetGameObject()->AddComponent<T>();
    }

    RectTransform* canvas = nullptr;
};

// Works by difference: lay out, change one field through Read, then measure again. A field stored
// without its setter's work would leave the old measurements in place.
TEST_F(LiveFieldsTest, LayoutFieldsRebuildTheLayout) {
    auto* group = Add<VerticalLayoutGroup>("Column", {0, 0, 200, 400});
    // Keeps the column's spare height from being shared out among the children, so heights and
    // gaps come from the numbers below.
    group->SetChildForceExpandHeight(false);
    auto* first = MakeRect("First", group->GetTransform(), {0, 0, 10, 10});
    auto* second = MakeRect("Second", group->GetTransform(), {0, 0, 10, 10});
    for (RectTransform* rect : {first, second}) {
        rect->GetGameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    }
    // Runs the pending layout now; without it the baseline below would be taken from rects not yet
    // arranged.
    Canvas::ForceUpdateCanvases();
    // This is the centre of the second child, not its edge. Y grows upward, so 30 more spacing
    // lowers it by 30.
    const float secondTop = Center(second).y;

    Read(*group, "spacing", 30);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(Center(second).y, secondTop - 30) << "the group laid out again with the new spacing";

    // The first child asked for 50; now 80 must come through although the change was made on the
    // child and not on the group.
    Read(*first->GetGameObject()->GetComponent<LayoutElement>(), "preferredHeight", 80);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(first->GetRect().height, 80) << "a child's layout element reaches the group";

    // The label starts 10 high, so the fitted height cannot be the original one. Two lines at the
    // default size of 14 give 28, and at size 40 they give 80.
    auto* label = Add<Text>("Label", {0, 0, 300, 10});
    label->SetText("one\ntwo");
    auto* fitter = label->GetGameObject()->AddComponent<ContentSizeFitter>();
    Read(*fitter, "verticalFit", "PreferredSize");
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(label->GetRectTransform()->GetRect().height, 2 * 14.0f);
    Read(*label, "fontSize", 40);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(label->GetRectTransform()->GetRect().height, 2 * 40.0f) << "the text's new size is fitted";

    RectTransform* panel = MakeRect("Panel", canvas, {0, 0, 100, 100});
    RectTransform* fill = MakeRect("Fill", panel, {0, 0, 0, 0});
    // Anchored to the parent's corners with no extra size, the fill is as wide as the panel: 300 *
    // (1 - 0) + 0 = 300.
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    Read(*panel, "sizeDelta", {300, 100});
    // No canvas update comes first here; the rect has to be right as soon as the parent changes.
    EXPECT_FLOAT_EQ(fill->GetRect().width, 300) << "a stretched child follows its parent's new size";
}

// Each block sets one field through Read and then inspects what the widget shows instead of the
// field that was set.
TEST_F(LiveFieldsTest, WidgetFieldsUpdateWhatTheWidgetShows) {
    auto* label = Add<Text>("Label", {0, 0, 300, 50});
    Read(*label, "text", "<color=#FF0000>Hi</color>");
    EXPECT_EQ(label->PlainText(), "Hi") << "the markup is parsed again";

    auto* slider = Add<Slider>("Slider", {0, 0, 400, 40});
    RectTransform* fill = MakeRect("Fill", slider->GetTransform(), {0, 0, 0, 0});
    // Linked before the value is read, so the slider has a rect to move. On the default range of 0
    // to 1, a value of 0.75 puts the fill's right anchor at 0.75.
    slider->SetFillRect(fill);
    Read(*slider, "value", 0.75);
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.75f) << "the fill stretches to the value";

    auto* toggle = Add<Toggle>("Toggle", {0, 0, 50, 50});
    Image* mark = MakeImage("Checkmark", toggle->GetTransform(), {0, 0, 50, 50});
    toggle->SetGraphic(mark);
    // The toggle starts off, so attaching the mark hides it; this baseline makes the later alpha
    // of 1 a real change.
    EXPECT_FLOAT_EQ(mark->CrossFadeColor().a, 0);
    Read(*toggle, "isOn", true);
    EXPECT_FLOAT_EQ(mark->CrossFadeColor().a, 1) << "the checkmark shows";

    auto* field = Add<InputField>("Name", {0, 0, 300, 50});
    auto* shown = Add<Text>("Shown", {0, 0, 300, 50}, field->GetTransform());
    field->SetTextComponent(shown);
    Read(*field, "text", "Tindleby");
    EXPECT_EQ(shown->GetText(), "Tindleby") << "the label shows the field's text";
}

// An out-of-range value is no read error: Read expects success, and the value written back must be
// the mended one.
TEST_F(LiveFieldsTest, ValuesOutOfRangeAreMendedAsTheSettersMendThem) {
    struct Case {
        const char* type;
        const char* field;
        nlohmann::json value;
        nlohmann::json read;
    };
    // Both ends are covered: alpha 2 drops to 1, fillAmount -0.5 rises to 0, and a fontSize or
    // constraintCount of 0 becomes 1. The slider's 7 becomes 1 because its range is left at the
    // default.
    const Case cases[] = {
        {"CanvasGroup", "alpha", 2, 1},
        {"Image", "fillAmount", -0.5, 0},
        {"Text", "fontSize", 0, 1},
        {"GridLayoutGroup", "constraintCount", 0, 1},
        {"InputField", "characterLimit", -3, 0},
        {"Slider", "value", 7, 1},
    };
    for (const Case& c : cases) {
        const ComponentType* type = ComponentRegistry::Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        // The class is known here only by name, so the component comes from the entry's factory;
        // the rect gives UI types the transform they sit on.
        Component* component =
            MakeRect(c.type, canvas, {0, 0, 100, 100})->GetGameObject()->AddComponent(type->create());
        Read(*component, c.field, c.value);
        EXPECT_EQ(nlohmann::json(type->FindField(c.field)->write(*component, WriteOptions{})), c.read)
            << c.type << "." << c.field;
    }
}

} // namespace
} // namespace engine
