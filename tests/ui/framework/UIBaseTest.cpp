/*
 * Checks how a UI part finds its children by name and fills its fields, lists, hide buttons and
 * blockers from them. A case writes a small hierarchy as JSON with Node, and Build parses and
 * instantiates it. Binding happens during that instantiation, so a log capture has to exist before
 * Build is called. The remaining cases test the split of a trailing number from a name and the
 * cancellation source tied to the object's life.
 */
#include "ui/framework/UIBase.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "ui/framework/ScreenDoubles.h"
#include "ui/framework/UI.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using ScreenDoubles::BindingPart;
using ScreenDoubles::DerivedBindingPart;

class UIBaseTest : public testing_support::GameFixture {
protected:
    // Returns null when the JSON does not parse, the copy fails or the root lacks T, so callers
    // assert on the result. EXPECT is used because the fatal ASSERT macros need a function that
    // returns void.
    template <class T> T* Build(const std::string& json) {
        auto original = engine::ObjectTemplate::Parse(json, "binding case");
        EXPECT_NE(original, nullptr);
        engine::GameObject* built = original ? engine::Instantiate(*original) : nullptr;
        return built != nullptr ? built->GetComponent<T>() : nullptr;
    }
    // Optional keys are written when they carry something: Node(":frame") gives {"name": ":frame",
    // "rect": {}}. Components and children are comma-joined JSON objects without the surrounding
    // brackets, so kButton can hold two components, an Image and a Button, in one string.
    static std::string Node(const std::string& name, const std::string& components = "",
                            const std::string& children = "", bool active = true) {
        std::string node = R"({"name": ")" + name + R"(", "rect": {})";
        if (!active) {
            node += R"(, "active": false)";
        }
        if (!components.empty()) {
            node += R"(, "components": [)" + components + "]";
        }
        if (!children.empty()) {
            node += R"(, "children": [)" + children + "]";
        }
        return node + "}";
    }
    static constexpr const char* kText = R"({"type": "Text"})";
    static constexpr const char* kImage = R"({"type": "Image"})";
    static constexpr const char* kButton = R"({"type": "Image"}, {"type": "Button"})";
};

TEST_F(UIBaseTest, FieldsAreBoundByChildNames) {
    // Slot 2 comes first in the hierarchy and inside an inactive object: order and activity do not matter.
    const std::string json = Node("Part", R"({"type": "TestBindingPart"})",
                                  Node(":title", kText) + "," + Node(":icon", kImage) + "," +
                                      Node("Hidden", "", Node(":badge") + "," + Node("[]slot2", kImage), false) + "," +
                                      Node("[]slot1", kImage) + "," + Node(":frame") + "," +
                                      Node(":unknownField", kImage) + "," + Node("plainName", kImage));
    // Opened before the build, since the binding warnings are logged while the object is
    // instantiated.
    engine::LogCapture capture;
    BindingPart* part = Build<BindingPart>(json);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u) << "every required field found its child";
    ASSERT_TRUE(part->title);
    EXPECT_EQ(part->title->GetGameObject()->Name(), ":title");
    ASSERT_TRUE(part->icon);
    EXPECT_EQ(part->icon->GetGameObject()->Name(), ":icon");
    ASSERT_TRUE(part->badge) << "a GameObject field takes the object itself";
    EXPECT_EQ(part->badge->Name(), ":badge");
    ASSERT_TRUE(part->frame) << "a transform field takes the child's rect";
    EXPECT_EQ(part->frame->GetGameObject()->Name(), ":frame");
    EXPECT_FALSE(part->optionalNote);
    // Both numbered children share the stem "slot", so they land in one list, including the one
    // under the inactive "Hidden" object.
    ASSERT_EQ(part->slotList.size(), 2u);
    EXPECT_EQ(part->slotList[0]->GetGameObject()->Name(), "[]slot2") << "hierarchy order, not the digits";
    EXPECT_EQ(part->slotList[1]->GetGameObject()->Name(), "[]slot1");
}

// Builds a button for each name the screen class itself lists, so the two name sets and the counts
// below are checked together. The loops leave a comma after their nodes, and the final node has
// none, which keeps the JSON array well formed.
TEST_F(UIBaseTest, HideButtonsAndBlockersAreRecognisedByTheirNames) {
    std::string children;
    for (std::string_view name : UI::UI::HideButtonNames()) {
        children += Node(":" + std::string(name), kButton) + ",";
    }
    for (std::string_view name : UI::UI::BlockerNames()) {
        children += Node(":" + std::string(name), kButton) + ",";
    }
    children += Node(":blocker") + ",";   // a blocker name without a button adds nothing
    children += Node("HideBtn", kButton); // no colon: not a hide button
    const std::string json = Node("Screen", R"({"type": "TestPlainScreen"})", children);
    auto* screen = Build<ScreenDoubles::PlainScreen>(json);
    ASSERT_NE(screen, nullptr);
    // The screen has five hide button names and three blocker names. The bare ":blocker" and the
    // colon-less "HideBtn" would make these counts 4 and 6 respectively if they were accepted.
    EXPECT_EQ(screen->HideButtons().size(), 5u);
    EXPECT_EQ(screen->Blockers().size(), 3u);
    EXPECT_EQ(screen->HideButton()->GetGameObject()->Name(), ":HideBtn") << "the first one is the hide button";
    EXPECT_EQ(screen->Blocker()->GetGameObject()->Name(), ":BtnBlocker");
}

TEST_F(UIBaseTest, MissingChildrenAndMissingComponentsAreLogged) {
    // No ":icon" and no ":frame"; ":title" has no Text; the list child has no digits; the hide button no Button.
    const std::string json = Node("Part", R"({"type": "TestBindingPart"})",
                                  Node(":title", kImage) + "," + Node(":badge") + "," + Node("[]slot1", kImage) + "," +
                                      Node("[]slotX", kImage) + "," + Node(":HideBtn"));
    engine::LogCapture capture;
    BindingPart* part = Build<BindingPart>(json);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no child is named for its field 'icon'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no child is named for its field 'frame'"));
    EXPECT_FALSE(capture.Contains("optionalNote")) << "an optional field may be absent";
    // The log gives the path from the root, and the root still has the "(Clone)" suffix because
    // Build does not rename its copy.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "'Part(Clone)/:title' lacks the component its field 'title' takes"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'Part(Clone)/[]slotX' has no number at its end"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "hide button 'Part(Clone)/:HideBtn' has no Button"));
    EXPECT_FALSE(part->title) << "a child without the component leaves the field empty";
    // "[]slot1" is kept while "[]slotX" is rejected: one bad name does not empty the list.
    EXPECT_EQ(part->slotList.size(), 1u);
    EXPECT_TRUE(part->HideButtons().empty());
}

// The ":title" child carries both an Image and a Text, so either class's "title" field could be
// satisfied by component type. What decides is the declaration order in DerivedBindingPart, and
// the hidden base field must not produce a warning either.
TEST_F(UIBaseTest, ADerivedClassFieldHidesTheBaseFieldOfTheSameName) {
    const std::string json =
        Node("Part", R"({"type": "TestDerivedBindingPart"})",
             Node(":title", std::string(kImage) + R"(, {"type": "Text"})") + "," + Node(":titleButton", kButton) + "," +
                 Node(":icon", kImage) + "," + Node(":badge") + "," + Node(":frame") + "," + Node("[]slot1", kImage));
    engine::LogCapture capture;
    auto* part = Build<DerivedBindingPart>(json);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->ownTitle) << "the derived class's field of that name is bound";
    EXPECT_FALSE(part->title) << "the base's field of the same name is hidden";
    EXPECT_TRUE(part->titleButton);
    EXPECT_TRUE(part->icon);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(UIBaseTest, NestedPartsAreVisitedByTheOuterPartAndBindTheirOwnSubtree) {
    const std::string inner = Node("Inner", R"({"type": "TestBindingPart"})",
                                   Node(":title", kText) + "," + Node(":icon", kImage) + "," + Node(":badge") + "," +
                                       Node(":frame") + "," + Node("[]slot1", kImage));
    const std::string json = Node("Outer", R"({"type": "TestBindingPart"})",
                                  Node(":title", kText) + "," + Node(":icon", kImage) + "," + Node(":badge") + "," +
                                      Node(":frame") + "," + inner);
    BindingPart* outer = Build<BindingPart>(json);
    ASSERT_NE(outer, nullptr);
    // Looked up through the transform, because a component query on the outer root would return
    // the outer part itself.
    auto* innerPart = outer->GetTransform()->Find("Inner")->GetGameObject()->GetComponent<BindingPart>();
    ASSERT_NE(innerPart, nullptr);
    EXPECT_EQ(innerPart->title->GetTransform()->Parent(), innerPart->GetTransform());
    // The outer walk reaches the inner ":title" after its own: a later child of a name overwrites.
    EXPECT_EQ(outer->title.Get(), innerPart->title.Get());
    // The outer part has no list child of its own, so the single entry can have come only from
    // "[]slot1" under Inner.
    EXPECT_EQ(outer->slotList.size(), 1u) << "the inner part's list child fills the outer list too";
}

TEST_F(UIBaseTest, LastIndexIntegerCutsBeforeTheTrailingNumber) {
    struct CutCase {
        const char* name;
        int cut;
    };
    // The result is the index where the trailing digits start: "[]slot12" has its first digit at
    // 6, which leaves "[]slot" in front. In "[]a1b2" the last run counts, giving 5. A letter after
    // the digits gives -1, while a space and the text behind it are passed over, so "[]item3 x"
    // still gives 6. A name that is a number from start to end gives its value, as "42" and "-7"
    // show.
    const CutCase cases[] = {
        {"[]commonRewardItem3", 18},
        {"[]slot12", 6},
        {"[]a1b2", 5},
        {"[]item3a", -1},
        {"[]item3 x", 6},
        {"[]noDigits", -1},
        {"42", 42},
        {"-7", -7},
        {"[]12", 2},
        {"", -1},
        {"[]x_9", 4},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(UI::UIBase::GetLastIndexInteger(c.name), c.cut) << c.name;
    }
}

// Comparing addresses proves that the second call returns the same source and not an equal one.
// The token is held by value, so it can still be asked once the part that owned the source is
// gone.
TEST_F(UIBaseTest, CancellationTokenOnDestroyIsMadeOnceAndEndsWithTheObject) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>("Part");
    auto* part = object->AddComponent<BindingPart>();
    engine::CancellationSource& first = part->CancellationTokenOnDestroy();
    EXPECT_EQ(&part->CancellationTokenOnDestroy(), &first);
    engine::CancellationToken token = first.Token();
    EXPECT_FALSE(token.IsCancellationRequested());
    engine::GameObject::Destroy(object);
    // Destruction takes effect with the next frame, so the token is checked after a step.
    Step();
    EXPECT_TRUE(token.IsCancellationRequested());
}

} // namespace
