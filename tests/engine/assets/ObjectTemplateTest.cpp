/*
 * Builds object trees from JSON templates and checks the objects, the order in which components
 * wake and the faults that are logged. Templates come from the fixture folder through Resources or
 * from inline text through Parse, and Instantiate then builds the tree while components write to a
 * shared journal. SetUp registers the component types, the extra transform and the swatch kind
 * first, because templates refer to them by name. A malformed template does not load, a nested
 * template that cannot be used makes the build return null, and an unknown component or field is
 * only warned about.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// SetUp empties this before each test. A test that looks at a later step clears it again, or it
// would see entries from the trees it built earlier.
std::vector<std::string> journal;

// A tiny asset kind: a .swatch file holds a colour name.
struct Swatch {
    std::string colour;
};

class BuyButton : public Component {
public:
    std::string_view TypeName() const override { return "BuyButton"; }
    double price = 0;
    std::string label;
    // Computed from label and price, so the field list offers it for reading only. A template that
    // gives a value for summary gets a warning.
    std::string Summary() const { return fmt::format("{} {}", label, price); }

    static const FieldList<BuyButton>& Fields() {
        static const auto list = FieldList<BuyButton>()
                                     .Add("price", &BuyButton::price)
                                     .Add("label", &BuyButton::label)
                                     .ReadOnly("summary", &BuyButton::Summary);
        return list;
    }

protected:
    void Awake() override { journal.push_back("BuyButton(" + label + ").Awake"); }
    // Destruction is recorded too, so an empty journal after a failed build also shows that no
    // BuyButton ran OnDestroy.
    void OnDestroy() override { journal.push_back("BuyButton(" + label + ").OnDestroy"); }
};

class ItemIcon : public Component {
public:
    std::string_view TypeName() const override { return "ItemIcon"; }
    Ref<GameObject> frame;
    int count = 0;

    static const FieldList<ItemIcon>& Fields() {
        static const auto list = FieldList<ItemIcon>().Add("frame", &ItemIcon::frame).Add("count", &ItemIcon::count);
        return list;
    }

protected:
    void Awake() override {
        // The frame's name is written at the moment of waking, which shows whether the reference
        // was already set by then.
        journal.push_back(fmt::format("ItemIcon({}).Awake frame={}", Name(), frame ? frame->Name() : "null"));
    }
};

// Brings together several forms of reference a template can fill: Refs to components, an object
// list and a transform, a plain object pointer and a shared asset. Most tests of reference
// handling go through this component.
class ShopPanel : public Component {
public:
    std::string_view TypeName() const override { return "ShopPanel"; }
    std::string title;
    Ref<BuyButton> buyButton;
    GameObject* buyNode = nullptr;
    Ref<ItemIcon> firstIcon;
    std::vector<Ref<GameObject>> frames;
    Ref<Transform> self;
    std::shared_ptr<const Swatch> icon;

    static const FieldList<ShopPanel>& Fields() {
        static const auto list = FieldList<ShopPanel>()
                                     .Add("title", &ShopPanel::title)
                                     .Add("buyButton", &ShopPanel::buyButton)
                                     .Add("buyNode", &ShopPanel::buyNode)
                                     .Add("firstIcon", &ShopPanel::firstIcon)
                                     .Add("frames", &ShopPanel::frames)
                                     .Add("self", &ShopPanel::self)
                                     .Add("icon", &ShopPanel::icon);
        return list;
    }

protected:
    // Says what the panel could see when it woke: every value comes from a field or a reference.
    void Awake() override {
        // Counts only the entries that refer to a live object, so frames=2 means that both
        // references were found, not merely that the list has two entries.
        int liveFrames = 0;
        for (const auto& frame : frames) {
            liveFrames += frame ? 1 : 0;
        }
        // An unset reference is written as -1 or null. A price or count of 0 would not do, since 0
        // is also the default of a component that is present.
        journal.push_back(fmt::format("ShopPanel.Awake title={} buy={} icon={} firstIcon={} frames={} self={}", title,
                                      buyButton ? buyButton->price : -1, icon ? icon->colour : "null",
                                      firstIcon ? firstIcon->count : -1, liveFrames, self ? self->Name() : "null"));
    }
};

// Stands in for the UI's RectTransform: a transform subclass selected by its own node key.
class TestRect : public Transform {
public:
    std::string_view TypeName() const override { return "TestRect"; }
    Vector2 size;

    static const FieldList<TestRect>& Fields() {
        // The position has no member pointer here; it is read and written through the getter and
        // setter inherited from Transform, so a value from a template passes through
        // SetLocalPosition.
        static const auto list = FieldList<TestRect>()
                                     .Property("position", &Transform::LocalPosition, &Transform::SetLocalPosition)
                                     .Add("size", &TestRect::size);
        return list;
    }
};

class ObjectTemplateTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentRegistry::Register<BuyButton>();
        ComponentRegistry::Register<ItemIcon>();
        ComponentRegistry::Register<ShopPanel>();
        // A node with the key testRect gets a TestRect in place of the plain Transform. An object
        // has one transform, so a node that gives both keys is refused.
        ComponentRegistry::RegisterTransform<TestRect>("testRect");
        // Only the first line counts: the text "teal" followed by a newline gives teal. Without a
        // newline, find returns npos and substr takes the whole text. A file that cannot be read
        // gives null.
        Resources::RegisterKind<Swatch>("swatch", {".swatch"}, [](const fs::path& file, std::string_view) {
            std::optional<std::string> text = Resources::ReadText(file);
            return text ? std::make_shared<Swatch>(Swatch{text->substr(0, text->find('\n'))}) : nullptr;
        });
        Resources::SetContentRoot(fs::path(TINDLEBY_TEST_FIXTURES) / "templates");
        journal.clear();
    }

    // An empty path gives the root itself, which the first row of the table in the next test
    // relies on. A path that leads nowhere gives null.
    static GameObject* Node(GameObject* root, const std::string& path) {
        Transform* found = root->GetTransform()->Find(path);
        return found != nullptr ? found->GetGameObject() : nullptr;
    }

    // Null means that either the load or the build failed. Each successful call builds a separate
    // tree, placed under the parent if one is given.
    GameObject* InstantiateShop(Transform* parent = nullptr) {
        const std::shared_ptr<ObjectTemplate> shop = Resources::Load<ObjectTemplate>("Prefabs/UI/ShopUI");
        return shop ? Instantiate(*shop, parent) : nullptr;
    }
};

TEST_F(ObjectTemplateTest, BuildsTheTreeWithNodeValuesAndNestedOverrides) {
    GameObject* root = InstantiateShop();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), nullptr);

    struct Case {
        const char* path;
        const char* name;
        bool active;
        const char* tag;
        int layer;
        Vector3 position;
        const char* transformType;
    };
    // Only the top object gets the (Clone) suffix. The roots of the nested templates appear under
    // the names Item1 and Item2, and paths below them lead into the nested content.
    const Case cases[] = {
        {"", "ShopUI(Clone)", true, "Shop", 5, {1, 2, 0}, "Transform"},
        {"Panel", "Panel", true, "Untagged", 0, {0, 3, 0}, "TestRect"},
        {"Panel/Buy", "Buy", true, "Untagged", 7, {0, 0, 0}, "Transform"},
        {"Hidden", "Hidden", false, "Untagged", 0, {0, 0, 0}, "Transform"},
        // The override's [x, y] keeps the z of the nested template's root.
        {"Item1", "Item1", true, "Untagged", 0, {0, -1, 4}, "Transform"},
        {"Item1/Frame", "Frame", true, "Untagged", 0, {0, 0, 0}, "Transform"},
        {"Item2", "Item2", false, "Spare", 0, {5, 5, 4}, "Transform"},
        {"Item2/Badge", "Badge", true, "Untagged", 0, {0, 0, 0}, "Transform"},
    };
    for (const Case& c : cases) {
        GameObject* node = Node(root, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->Name(), c.name) << c.path;
        EXPECT_EQ(node->ActiveSelf(), c.active) << c.path;
        EXPECT_EQ(node->Tag(), c.tag) << c.path;
        EXPECT_EQ(node->Layer(), c.layer) << c.path;
        EXPECT_EQ(node->GetTransform()->LocalPosition(), c.position) << c.path;
        EXPECT_EQ(node->GetTransform()->TypeName(), c.transformType) << c.path;
    }
    EXPECT_EQ(root->GetTransform()->LocalScale(), (Vector3{2, 1, 1})) << "members left out keep their defaults";
    // The cast depends on Panel having a TestRect as its transform; the Panel row above checks
    // this by type name.
    EXPECT_EQ(static_cast<TestRect*>(Node(root, "Panel")->GetTransform())->size, (Vector2{300, 80}));

    // A nested node's own components and children come after the instance's.
    GameObject* item2 = Node(root, "Item2");
    EXPECT_EQ(item2->GetTransform()->GetChild(0)->Name(), "Frame");
    EXPECT_EQ(item2->GetTransform()->GetChild(1)->Name(), "Badge");
    // The transform counts as a component and comes first. ItemIcon from the nested template
    // follows at index 1, and the BuyButton added by the outer node comes last.
    ASSERT_EQ(item2->Components().size(), 3u);
    EXPECT_EQ(item2->Components()[1]->TypeName(), "ItemIcon");
    auto* added = item2->GetComponent<BuyButton>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->label, "Item2");
    EXPECT_FALSE(added->Enabled());
}

TEST_F(ObjectTemplateTest, FieldsAndReferencesAreSetBeforeAnyAwake) {
    // Hidden and Item2 are inactive, so their components do not appear in the journal below. The
    // others wake from the root down, one branch after the other: the panel on the root, Buy
    // inside Panel, then Item1.
    GameObject* root = InstantiateShop();
    ASSERT_NE(root, nullptr);
    // The panel is the first component built and wakes first, yet sees the button, item and frames built after it.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "ShopPanel.Awake title=Shop buy=12.5 icon=teal firstIcon=2 frames=2 self=ShopUI(Clone)",
                           "BuyButton(Buy).Awake",
                           "ItemIcon(Item1).Awake frame=Frame",
                       }));

    // The journal gave names and values only. These checks compare addresses, so a reference to a
    // similar object elsewhere in the tree would fail.
    auto* panel = root->GetComponent<ShopPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->buyButton.Get(), Node(root, "Panel/Buy")->GetComponent<BuyButton>());
    EXPECT_EQ(panel->buyNode, Node(root, "Panel/Buy"));
    EXPECT_EQ(panel->firstIcon.Get(), Node(root, "Item1")->GetComponent<ItemIcon>());
    ASSERT_EQ(panel->frames.size(), 2u);
    EXPECT_EQ(panel->frames[0].Get(), Node(root, "Item1/Frame"));
    // Item2 is inactive, but its Frame is still found: a reference does not depend on whether its
    // target is active.
    EXPECT_EQ(panel->frames[1].Get(), Node(root, "Item2/Frame"));
    EXPECT_EQ(panel->self.Get(), root->GetTransform());

    // A nested template's references are relative to its own instance.
    EXPECT_EQ(Node(root, "Item1")->GetComponent<ItemIcon>()->frame.Get(), Node(root, "Item1/Frame"));
    EXPECT_EQ(Node(root, "Item2")->GetComponent<ItemIcon>()->frame.Get(), Node(root, "Item2/Frame"));

    // And every instance refers to itself, not to the one made before it.
    GameObject* second = InstantiateShop();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<ShopPanel>()->buyButton.Get(), Node(second, "Panel/Buy")->GetComponent<BuyButton>());
}

TEST_F(ObjectTemplateTest, AssetReferencesLoadThroughResources) {
    GameObject* root = InstantiateShop();
    ASSERT_NE(root, nullptr);
    // Addresses are compared below, so the panel must hold the very object that Resources returns
    // for this path, not a second Swatch with the same colour.
    const std::shared_ptr<Swatch> loaded = Resources::Load<Swatch>("Sprites/UI/btn");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(root->GetComponent<ShopPanel>()->icon.get(), loaded.get());
    EXPECT_EQ(loaded->colour, "teal");
}

TEST_F(ObjectTemplateTest, InactiveNodesAndParentsMakeAwakeWait) {
    GameObject* root = InstantiateShop();
    ASSERT_NE(root, nullptr);
    const auto woke = [](const std::string& line) {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    };
    EXPECT_FALSE(woke("BuyButton(Hidden).Awake"));
    EXPECT_FALSE(woke("ItemIcon(Item2).Awake frame=Frame"));
    // Waking is put off, not dropped. SetActive runs the waiting Awake before it returns, so the
    // journal can be checked straight away.
    Node(root, "Hidden")->SetActive(true);
    EXPECT_TRUE(woke("BuyButton(Hidden).Awake"));

    // The shop placed here is active in itself but has an inactive ancestor. ActiveSelf therefore
    // reports true while its components wait, and they wake once the shelf is switched on.
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    journal.clear();
    GameObject* shelved = InstantiateShop(shelf->GetTransform());
    ASSERT_NE(shelved, nullptr);
    EXPECT_TRUE(journal.empty()) << "nothing wakes under an inactive parent";
    EXPECT_TRUE(shelved->ActiveSelf());
    EXPECT_EQ(shelved->Parent(), shelf);
    shelf->SetActive(true);
    ASSERT_FALSE(journal.empty());
    // With a start position of 0, rfind can match only at the beginning of the line, so this
    // checks the prefix without repeating the values that follow it.
    EXPECT_EQ(journal.front().rfind("ShopPanel.Awake", 0), 0u);

    journal.clear();
    // Parse takes the text itself and does not read a file. The second argument is the name that
    // messages use for the template.
    const auto off = ObjectTemplate::Parse(
        R"({"name": "Off", "active": false, "components": [{"type": "BuyButton", "label": "Off"}]})", "inline");
    ASSERT_TRUE(off);
    GameObject* offCopy = Instantiate(*off);
    ASSERT_NE(offCopy, nullptr);
    EXPECT_FALSE(offCopy->ActiveSelf()) << "an inactive root stays inactive";
    EXPECT_TRUE(journal.empty());
    offCopy->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"BuyButton(Off).Awake"}));
}

TEST_F(ObjectTemplateTest, TemplateAndTextAssetShareTheFile) {
    const std::shared_ptr<TextAsset> text = Resources::Load<TextAsset>("Prefabs/Common/Item");
    ASSERT_TRUE(text);
    EXPECT_NE(text->text.find("\"ItemIcon\""), std::string::npos);
    const std::shared_ptr<ObjectTemplate> item = Resources::Load<ObjectTemplate>("Prefabs/Common/Item");
    ASSERT_TRUE(item);
    // The source is the load path with its extension, relative to the content root. Messages about
    // the template quote it in this form.
    EXPECT_EQ(item->Source(), "Prefabs/Common/Item.json");
    EXPECT_EQ(item->Root().name, "Item");
    // One path can be loaded as two types. Loading the template in between must not replace the
    // text asset, so the same pointer comes back.
    EXPECT_EQ(Resources::Load<TextAsset>("Prefabs/Common/Item"), text);
}

TEST_F(ObjectTemplateTest, UnknownPartsAreWarnedAndTheRestIsBuilt) {
    // One capture spans both the load and the build. The unknown node key is already reported by
    // the load, while the list of component warnings is checked only after Instantiate.
    LogCapture capture;
    const std::shared_ptr<ObjectTemplate> parts = Resources::Load<ObjectTemplate>("Prefabs/Broken/UnknownParts");
    ASSERT_TRUE(parts);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Template 'Prefabs/Broken/UnknownParts.json' node 'Parts': unknown key 'colour'"));
    GameObject* root = Instantiate(*parts);
    ASSERT_NE(root, nullptr);

    const std::string at = "Template 'Prefabs/Broken/UnknownParts.json' node 'Parts/Child': ";
    // Each entry has to be found as part of a logged line, so those that end in "no " leave the
    // rest of the message open.
    const char* warnings[] = {
        "unknown component type 'Buton'; the node is built without it",
        "BuyButton has no field 'prise'",
        "BuyButton field 'price': expected a number, got string",
        "BuyButton field 'summary' is read-only",
        "ShopPanel field 'buyButton': no node 'Nowhere' in the template",
        "ShopPanel field 'buyNode': the referenced BuyButton on 'Child' is not of type engine::GameObject",
        "ShopPanel field 'self': unknown component type 'Nonesuch'",
        "ShopPanel field 'firstIcon': node 'Child' has no ",
        "ShopPanel field 'icon': no ",
        "Transform is a transform, not a component",
    };
    for (const char* warning : warnings) {
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, at + warning)) << warning;
    }

    GameObject* child = Node(root, "Child");
    ASSERT_NE(child, nullptr);
    // The misspelt type and the Transform listed among the components add nothing, so the node
    // keeps its own transform and the two components that are known.
    ASSERT_EQ(child->Components().size(), 3u) << "Transform, BuyButton and ShopPanel";
    auto* button = child->GetComponent<BuyButton>();
    EXPECT_EQ(button->label, "kept");
    EXPECT_EQ(button->price, 0) << "a bad value leaves the default";
    // A faulty field does not stop the others in the same component: title is set, while each
    // reference that could not be resolved stays empty.
    auto* panel = child->GetComponent<ShopPanel>();
    EXPECT_EQ(panel->title, "kept");
    EXPECT_FALSE(panel->buyButton);
    EXPECT_EQ(panel->buyNode, nullptr);
    EXPECT_FALSE(panel->self);
    EXPECT_FALSE(panel->firstIcon);
    EXPECT_FALSE(panel->icon);
}

TEST_F(ObjectTemplateTest, BrokenTemplatesAreNullAndLeaveNothingInTheScene) {
    struct Case {
        const char* path;
        bool loads; // shape faults fail the load; faults found while building fail the instantiation
        const char* logged;
    };
    // Template paths are checked during the load, so ../Secret is refused there. Nested templates
    // are fetched only during the build, so LoopA loads without trouble. Building it leads into
    // LoopB, which names LoopA again, and the error therefore points to the node in LoopB.json
    // where the circle closes.
    const Case cases[] = {
        {"Prefabs/Broken/BadJson", false, "BadJson.json is not valid JSON"},
        {"Prefabs/Broken/UnsafeNested", false,
         "Template 'Prefabs/Broken/UnsafeNested.json' node 'UnsafeNested/Secret': refused template path '../Secret'"},
        {"Prefabs/Broken/MissingNested", true,
         "Template 'Prefabs/Broken/MissingNested.json' node 'MissingNested/Gone': cannot load template "
         "'Prefabs/Common/Nowhere'"},
        {"Prefabs/Broken/LoopA", true,
         "Template 'Prefabs/Broken/LoopB.json' node 'LoopB/Inner/LoopA': template 'Prefabs/Broken/LoopA' contains "
         "itself"},
    };
    // Gives the scene one known root object. A count of 1 after each case then means that the
    // anchor is still there and that the failed build left nothing behind; a leftover tree would
    // make it 2.
    GameObject::Create("Anchor");
    Scene* scene = SceneManager::GetActiveScene();
    for (const Case& c : cases) {
        // The capture starts before the load, because some of these errors are logged there and
        // others by Instantiate.
        LogCapture capture;
        journal.clear();
        const std::shared_ptr<ObjectTemplate> broken = Resources::Load<ObjectTemplate>(c.path);
        if (c.loads) {
            ASSERT_TRUE(broken) << c.path;
            EXPECT_EQ(Instantiate(*broken), nullptr) << c.path;
        } else {
            EXPECT_FALSE(broken) << c.path;
        }
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.path;
        EXPECT_EQ(scene->GetRootGameObjects().size(), 1u) << c.path;
        EXPECT_TRUE(journal.empty()) << c.path << ": the half-built tree must go without waking";
    }
}

TEST_F(ObjectTemplateTest, ShapeFaultsNameTheNode) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Faults are located by the path of names from the root. A node that has no name yet is called
    // root at the top or shown by its index, so the 7 after B is children[1], counted from zero. A
    // nested template without a name takes the last part of its path, here passwd. Layer 32 is the
    // first value past the allowed range, and the number 0 is not accepted as false.
    const Case cases[] = {
        {"{", "Template 'inline': not valid JSON"},
        {"[1]", "Template 'inline' node 'root': expected a node object, got array"},
        {R"({"name": 3})", "node 'root': 'name' must be a string"},
        {R"({"name": "A", "active": "yes"})", "node 'A': 'active' must be true or false"},
        {R"({"name": "A", "layer": 32})", "node 'A': 'layer' must be a whole number from 0 to 31"},
        {R"({"name": "A", "children": {}})", "node 'A': 'children' must be an array of nodes"},
        {R"({"name": "A", "children": [{"name": "B"}, 7]})",
         "node 'A/children[1]': expected a node object, got number"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"price": 1}]}]})",
         "node 'A/B': components[0] needs a \"type\" name"},
        {R"({"name": "A", "components": [{"type": "BuyButton", "enabled": 0}]})",
         "node 'A': components[0] 'enabled' must be true or false"},
        {R"({"name": "A", "transform": [1, 2]})", "node 'A': 'transform' must be an object of fields"},
        {R"({"name": "A", "transform": {}, "testRect": {}})", "node 'A': both 'testRect' and 'transform' given"},
        {R"({"name": "A", "children": [{"template": "/etc/passwd"}]})",
         "node 'A/passwd': refused template path '/etc/passwd'"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(ObjectTemplate::Parse(c.text, "inline")) << c.text;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.text;
    }
}

// Reading, copying and building a template recurse once per level, so a template nested thousands deep (children
// or a component field) overflowed the stack and took the game down; the fuzzer's inputs of that shape are kept in
// tests/fuzz/corpus/TemplateLoader. It is refused with its name instead, and one at the limit still loads.
TEST_F(ObjectTemplateTest, TemplatesNestedTooDeepAreRefusedNamingTheTemplate) {
    // Each level opens an object and an array, which "]}" closes again after the leaf. One level
    // gives {"name":"n","children":[{"name":"leaf"}]}, which is three JSON levels deep.
    const auto nestedChildren = [](std::size_t levels) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i) {
            text += R"({"name":"n","children":[)";
        }
        text += R"({"name":"leaf"})";
        for (std::size_t i = 0; i < levels; ++i) {
            text += "]}";
        }
        return text;
    };
    // Here the depth lies inside the value of a single field, with one node and no children. A
    // limit that counted only nodes would let it through.
    const std::string deepField = R"({"name":"a","components":[{"type":"BuyButton","label":)" +
                                  std::string(100000, '[') + std::string(100000, ']') + "}]}";
    for (const std::string& text : {nestedChildren(5000), deepField}) {
        LogCapture capture;
        EXPECT_EQ(ObjectTemplate::Parse(text, "Prefabs/Deep"), nullptr);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "Template 'Prefabs/Deep': nested deeper than 128 levels"));
    }
    // Each node level is two JSON levels (the node and its children array); the leaf is one more.
    const std::shared_ptr<ObjectTemplate> deepest =
        ObjectTemplate::Parse(nestedChildren((ObjectTemplate::kMaxNesting - 1) / 2), "Prefabs/Deepest");
    // With the limit of 128 named in the message above, (128 - 1) / 2 is 63 in whole numbers, and
    // 63 node levels plus the leaf make 2 * 63 + 1 = 127 JSON levels. One more node level would
    // make 129 and be refused.
    ASSERT_NE(deepest, nullptr);
    GameObject* copy = Instantiate(*deepest);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "n(Clone)");
}

} // namespace
} // namespace engine
