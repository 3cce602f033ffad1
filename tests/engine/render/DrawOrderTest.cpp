/*
 * Builds small scenes and compares the back-to-front draw order with lists of object names. World
 * renderers go through DrawOrder::Visible, canvas graphics through DrawOrder::CanvasBatches, and
 * both are asked again for each comparison, so a test can change the hierarchy or a component and
 * see the new order at once. The fixtures' helpers create the objects and flatten the result to
 * names, where the first name is drawn first and the last one lies on top. Object names therefore
 * have to be distinct within a test for a mismatch to be readable.
 */
#include "engine/render/DrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

class DrawOrderTest : public testing_support::EngineFixture {
protected:
    // Shared by the renderers the helpers make. A renderer whose sprite is null is left out of the
    // order, so the helper has to assign one, but an empty Sprite is enough because no pixels are
    // drawn here.
    SpritePtr sprite = std::make_shared<Sprite>();

    // A null parent makes a root object. With a parent, the new object becomes its child, which
    // matters both for ties and for membership of a sorting group.
    SpriteRenderer* AddSprite(const std::string& name, const std::string& layer, int order,
                              GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent != nullptr ? parent->GetTransform() : nullptr);
        return AddSpriteTo(object, layer, order);
    }
    // Split from AddSprite so that a renderer can also go on an object that already exists, such
    // as one that carries a SortingGroup.
    SpriteRenderer* AddSpriteTo(GameObject* object, const std::string& layer, int order) {
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingLayerName = layer;
        renderer->sortingOrder = order;
        return renderer;
    }
    // Returns the object and not the group component, because callers pass it on as the parent of
    // the members.
    GameObject* AddGroup(const std::string& name, const std::string& layer, int order, GameObject* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent != nullptr ? parent->GetTransform() : nullptr);
        auto* group = object->AddComponent<SortingGroup>();
        group->sortingLayerName = layer;
        group->sortingOrder = order;
        return object;
    }
    static std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (Renderer* renderer : DrawOrder::Visible()) {
            names.push_back(renderer->Name());
        }
        return names;
    }
};

using Names = std::vector<std::string>;

// The layer outweighs the order: "top layer" has order -10 and still comes last, after "high
// order" with 5. Among the three ties at 0 the hierarchy is walked depth first, so "tie child"
// precedes "tie second" although it was created after it.
TEST_F(DrawOrderTest, LayerThenOrderThenHierarchy) {
    AddSprite("high order", "Default", 5);
    AddSprite("top layer", "Top", -10);
    SpriteRenderer* first = AddSprite("tie first", "Default", 0);
    SpriteRenderer* second = AddSprite("tie second", "Default", 0);
    AddSprite("tie child", "Default", 0, first->GetGameObject());
    EXPECT_EQ(Drawn(), (Names{"tie first", "tie child", "tie second", "high order", "top layer"}));

    // The tie follows the hierarchy as it is now, not creation.
    second->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(Drawn(), (Names{"tie second", "tie first", "tie child", "high order", "top layer"}));
}

// The group competes outside with its own order 1, so its members stay between "outside 0" and
// "outside 2" even at -100 and +100. Their own values only rank them against each other.
TEST_F(DrawOrderTest, ASortingGroupDrawsItsSubtreeAsOneUnit) {
    AddSprite("outside 0", "Default", 0);
    GameObject* group = AddGroup("group", "Default", 1);
    AddSprite("member +100", "Default", 100, group);
    AddSprite("member -100", "Default", -100, group);
    AddSpriteTo(group, "Default", 50); // the group's own object draws inside the group
    // The inner group takes part in the outer one with -200, which puts its member first there.
    // That member's "Top" layer and order 999 count only inside the inner group.
    GameObject* inner = AddGroup("inner group", "Default", -200, group);
    AddSprite("inner member", "Top", 999, inner);
    AddSprite("outside 2", "Default", 2);

    EXPECT_EQ(Drawn(), (Names{"outside 0", "inner member", "member -100", "group", "member +100", "outside 2"}));

    // A disabled group groups nothing: every renderer sorts on its own values again.
    group->GetComponent<SortingGroup>()->SetEnabled(false);
    // With both groups off, the Default layer runs -100, 0, 2, 50, 100, and "inner member" goes
    // last because its own layer is Top.
    inner->GetComponent<SortingGroup>()->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Names{"member -100", "outside 0", "outside 2", "group", "member +100", "inner member"}));
}

TEST_F(DrawOrderTest, AGroupOnTheTopLayerLiftsDefaultLayerMembersAboveEverything) {
    // The group's layer stands for its members towards the outside, so art on Default at -50 still
    // covers a Default sprite at 1000.
    GameObject* group = AddGroup("popup", "Top", 0);
    AddSprite("popup art", "Default", -50, group);
    AddSprite("world", "Default", 1000);
    EXPECT_EQ(Drawn(), (Names{"world", "popup art"}));
}

// Covers four reasons to be left out: a disabled renderer, a null sprite, an inactive ancestor and
// a tilemap without tiles. The child under the inactive parent is itself never deactivated.
TEST_F(DrawOrderTest, LeavesOutWhatIsNotDrawn) {
    SpriteRenderer* shown = AddSprite("shown", "Default", 0);
    AddSprite("disabled", "Default", 0)->SetEnabled(false);
    AddSprite("no sprite", "Default", 0)->sprite = nullptr;
    GameObject* hidden = GameObject::Create("hidden parent");
    hidden->SetActive(false);
    AddSprite("under inactive", "Default", 0, hidden);

    GameObject* map = GameObject::Create("map");
    auto* tilemap = map->AddComponent<Tilemap>();
    auto* tiles = map->AddComponent<TilemapRenderer>();
    tiles->sortingOrder = -1;
    EXPECT_EQ(Drawn(), (Names{"shown"})) << "an empty tilemap draws nothing";

    // One tile is enough for the tilemap's renderer to appear, and its order -1 puts it behind
    // "shown" at 0. A default TileAsset will do.
    tilemap->SetTile({0, 0}, std::make_shared<TileAsset>());
    EXPECT_EQ(Drawn(), (Names{"map", "shown"}));
    EXPECT_EQ(DrawOrder::Visible().back(), shown);
}

// Expects the layer list to start as exactly Default and Top, so layers left over from another
// test would make it fail.
TEST_F(DrawOrderTest, LayersAddedBelowOrAboveAndUnknownLayersSortAsDefault) {
    EXPECT_EQ(SortingLayers::Names(), (Names{"Default", "Top"}));
    // The second argument is the place in the list: 0 puts Background below Default. Without it,
    // as for Overlay, the layer goes on top. Ids are separate from places, so Default keeps id 0
    // after moving to the second place.
    int background = SortingLayers::Add("Background", 0);
    SortingLayers::Add("Overlay");
    EXPECT_EQ(SortingLayers::Names(), (Names{"Background", "Default", "Top", "Overlay"}));
    EXPECT_EQ(SortingLayers::NameToId("Default"), 0);
    EXPECT_EQ(SortingLayers::IdToName(background), "Background");
    EXPECT_EQ(SortingLayers::Add("Background", 3), background) << "an existing layer keeps its id and place";

    AddSprite("overlay", "Overlay", -1);
    // The misspelt name is deliberate. The renderer sorts as if on Default, where its order 1
    // places it after "default" with 0 and still below Overlay, whose order is -1.
    AddSprite("typo", "Defualt", 1);
    AddSprite("default", "Default", 0);
    AddSprite("background", "Background", 10);
    // Has to exist before the first Drawn call, since the warning comes while sorting and is not
    // repeated by the second call.
    LogCapture log;
    EXPECT_EQ(Drawn(), (Names{"background", "default", "typo", "overlay"}));
    Drawn();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "an unknown layer is reported once, not every frame";
    EXPECT_TRUE(log.Contains("Defualt"));
}

// The canvas order: what a window draws over the world and what hit-testing walks from the top.
class CanvasDrawOrderTest : public testing_support::UiFixture {
protected:
    Image* Add(const std::string& name, Transform* parent) { return MakeImage(name, parent, {0, 0, 100, 100}); }
    static Canvas* CanvasOf(RectTransform* rect) { return rect->GetGameObject()->GetComponent<Canvas>(); }

    // Each batch as its sorting order and its graphics' names, back to front.
    static std::vector<std::pair<int, Names>> Batches() {
        std::vector<std::pair<int, Names>> out;
        for (const DrawBatch& batch : DrawOrder::CanvasBatches()) {
            Names names;
            for (Graphic* graphic : batch.graphics) {
                names.push_back(graphic->GetGameObject()->Name());
            }
            out.emplace_back(batch.sortingOrder, std::move(names));
        }
        return out;
    }
};

using Batched = std::vector<std::pair<int, Names>>;

// Back and Later tie at 0 and keep their hierarchy order, while Front goes last with 10 despite
// being created between them.
TEST_F(CanvasDrawOrderTest, RootCanvasesBySortingOrderThenHierarchyPlace) {
    RectTransform* back = MakeCanvas("Back", 0);
    RectTransform* front = MakeCanvas("Front", 10);
    RectTransform* later = MakeCanvas("Later", 0);
    Add("back art", back);
    Add("front art", front);
    Add("later art", later);
    EXPECT_EQ(Batches(), (Batched{{0, {"back art"}}, {0, {"later art"}}, {10, {"front art"}}}))
        << "a higher sorting order draws over a canvas made after it";

    // The tie follows the hierarchy as it is now, not the order the canvases were enabled in.
    later->SetAsFirstSibling();
    EXPECT_EQ(Batches(), (Batched{{0, {"later art"}}, {0, {"back art"}}, {10, {"front art"}}}));
}

// A graphic is drawn before its children, and a whole subtree before the next sibling. That is why
// "icon" and "label" come ahead of "second panel", and why moving that one to the front of the
// siblings puts it behind the panel and its children.
TEST_F(CanvasDrawOrderTest, InsideACanvasParentsFirstAndLaterSiblingsOnTop) {
    RectTransform* canvas = MakeCanvas();
    Image* panel = Add("panel", canvas);
    Add("icon", panel->GetTransform());
    Add("label", panel->GetTransform());
    Image* second = Add("second panel", canvas);
    EXPECT_EQ(Batches(), (Batched{{0, {"panel", "icon", "label", "second panel"}}}));

    second->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(Batches(), (Batched{{0, {"second panel", "panel", "icon", "label"}}}));
}

TEST_F(CanvasDrawOrderTest, ANestedCanvasThatOverridesSortingDrawsAsItsOwnBatch) {
    RectTransform* root = MakeCanvas("Root", 0);
    RectTransform* other = MakeCanvas("Other", 0);
    Add("root art", root);
    RectTransform* popup = MakeRect("popup", root, {0, 0, 100, 100});
    popup->GetGameObject()->AddComponent<Image>();
    Add("popup art", popup);
    Add("root art after", root);
    Add("other art", other);
    // Added after the popup already has its image and child, so the split into batches must follow
    // the components as they are when asked, not the order they were added in.
    auto* popupCanvas = popup->GetGameObject()->AddComponent<Canvas>();

    // Without the override the nested canvas is part of its parent's batch.
    EXPECT_EQ(Batches(), (Batched{{0, {"root art", "popup", "popup art", "root art after"}}, {0, {"other art"}}}));

    popupCanvas->overrideSorting = true;
    popupCanvas->sortingOrder = 5;
    EXPECT_EQ(Batches(),
              (Batched{{0, {"root art", "root art after"}}, {0, {"other art"}}, {5, {"popup", "popup art"}}}))
        << "the popup's own object draws in its batch, and its parent's later children stay in the parent's";

    // At an equal sorting order the nested batch keeps its place right after the canvas it sits in.
    popupCanvas->sortingOrder = 0;
    EXPECT_EQ(Batches(),
              (Batched{{0, {"root art", "root art after"}}, {0, {"popup", "popup art"}}, {0, {"other art"}}}));

    // overrideSorting is still true here, so being disabled wins over the flag and the popup
    // returns to its old place between the root's two images.
    popupCanvas->SetEnabled(false);
    EXPECT_EQ(Batches(), (Batched{{0, {"root art", "popup", "popup art", "root art after"}}, {0, {"other art"}}}))
        << "a disabled nested canvas overrides nothing";
}

// A disabled canvas yields no batch at all, not an empty one, so the expected list has a single
// entry. Deactivating "inactive parent" removes both its own image and the one beneath it.
TEST_F(CanvasDrawOrderTest, LeavesOutWhatIsNotDrawn) {
    RectTransform* canvas = MakeCanvas("Shown", 0);
    RectTransform* hiddenCanvas = MakeCanvas("Disabled", 1);
    Add("shown", canvas);
    Add("disabled graphic", canvas)->SetEnabled(false);
    Image* inactive = Add("inactive parent", canvas);
    Add("under inactive", inactive->GetTransform());
    inactive->GetGameObject()->SetActive(false);
    Add("on a disabled canvas", hiddenCanvas);
    CanvasOf(hiddenCanvas)->SetEnabled(false);
    EXPECT_EQ(Batches(), (Batched{{0, {"shown"}}}));
}

} // namespace
} // namespace engine
