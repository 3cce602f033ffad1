/*
 * Two independent orderings are computed here, and both are rebuilt from the live scenes on each
 * call. For the world, one depth-first walk turns the visible renderers into entries, each holding
 * a path of sort levels from its outermost group down to itself, and the paths are then compared
 * level by level. For the UI, the root canvases are sorted first, each subtree is gathered into
 * batches, and the batches are sorted once more because a nested canvas may belong above or below
 * another root.
 */
#include "engine/render/DrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace engine {
namespace {

// One step of a renderer's sort path: a group it sits in, or the renderer itself as the last step.
struct Level {
    int layer;
    int order;
    int hierarchyIndex; // pre-order index of the object, so equal levels mean the same object

    // The tuple holds references to the fields, so it is only good while the Level lives.
    auto Key() const { return std::tie(layer, order, hierarchyIndex); }
};

struct Entry {
    Renderer* renderer;
    std::vector<Level> path;
};

// The first level that differs decides. A renderer of order 0 at index 3 inside a group {0, 5, 2}
// meets an ungrouped one {0, 1, 9}: 5 against 1 settles it, the ungrouped one draws first, and the
// inner order 0 is not looked at.
bool DrawsBefore(const Entry& a, const Entry& b) {
    size_t common = std::min(a.path.size(), b.path.size());
    for (size_t i = 0; i < common; ++i) {
        if (a.path[i].Key() != b.path[i].Key()) {
            return a.path[i].Key() < b.path[i].Key();
        }
    }
    // Two renderers of one object with the same layer and order have equal paths, so this is false
    // both ways and the stable sort keeps their component order.
    return a.path.size() < b.path.size();
}

class Collector {
public:
    std::vector<Entry> entries;

    void Visit(const GameObject& node) {
        // Taken before the children are visited, so a parent has a lower index than anything below
        // it. The group and the renderers of one object share the index.
        int index = nextIndex++;
        bool grouped = false;
        for (SortingGroup* group : node.GetComponents<SortingGroup>()) {
            if (group->Enabled()) {
                groups.push_back(
                    {SortingLayers::GetLayerValueFromName(group->sortingLayerName), group->sortingOrder, index});
                grouped = true;
                break; // one group per object; a second one on the same object adds nothing
            }
        }
        for (Renderer* renderer : node.GetComponents<Renderer>()) {
            if (!renderer->IsVisible()) {
                continue;
            }
            // Copies the stack of open groups as it is now, outermost first, so later pushes and
            // pops leave this entry alone.
            Entry entry{renderer, groups};
            entry.path.push_back(
                {SortingLayers::GetLayerValueFromName(renderer->sortingLayerName), renderer->sortingOrder, index});
            entries.push_back(std::move(entry));
        }
        for (const auto& child : node.Children()) {
            if (child->ActiveInHierarchy()) {
                Visit(*child);
            }
        }
        // Leaves the stack as this call found it; otherwise the siblings visited next would count
        // as members of this group.
        if (grouped) {
            groups.pop_back();
        }
    }

private:
    std::vector<Level> groups;
    // Runs on across roots and scenes, because Visible uses one Collector for all of them.
    int nextIndex = 0;
};

// The batch is passed by index, not by reference, since a push_back deeper in the recursion may
// move the vector's elements.
void CollectBatch(GameObject* node, const Canvas* owner, size_t batchIndex, std::vector<DrawBatch>& batches) {
    for (const auto& component : node->Components()) {
        auto* canvas = dynamic_cast<Canvas*>(component.get());
        // The call below enters this same node again with the canvas as owner, and the comparison
        // with owner keeps that canvas from opening a second batch for itself.
        if (canvas != nullptr && canvas != owner && canvas->overrideSorting && canvas->IsActiveAndEnabled()) {
            DrawBatch nested;
            nested.sortingOrder = canvas->sortingOrder;
            nested.sequence = static_cast<int>(batches.size());
            batches.push_back(std::move(nested));
            CollectBatch(node, canvas, batches.size() - 1, batches);
            // The nested call has taken this node and everything under it, so going on would add
            // the same graphics to the outer batch too.
            return;
        }
    }
    for (const auto& component : node->Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get());
            graphic != nullptr && graphic->IsActiveAndEnabled()) {
            batches[batchIndex].graphics.push_back(graphic);
        }
    }
    for (const auto& child : node->Children()) {
        // ActiveSelf is enough: the walk starts at an active canvas and does not step into
        // inactive children, so the ancestors are known to be active.
        if (child->ActiveSelf()) {
            CollectBatch(child.get(), owner, batchIndex, batches);
        }
    }
}

// Position of an object among all loaded objects, for ordering root canvases of equal sorting order.
std::vector<int> HierarchyKey(const GameObject* object) {
    std::vector<int> key;
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        key.push_back(node->GetTransform()->GetSiblingIndex());
    }
    auto scenes = SceneManager::LoadedScenes();
    // An object whose scene is not in the list gets the list's size as its index and sorts after
    // the loaded scenes.
    auto it = std::find(scenes.begin(), scenes.end(), object->GetScene());
    key.push_back(static_cast<int>(it - scenes.begin()));
    // Collected from the object upwards, then turned round so that the scene compares first. The
    // first child of the root at sibling index 2 in scene 1 pushes 0, 2, 1 and ends as {1, 2, 0}.
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

std::vector<Renderer*> DrawOrder::Visible() {
    Collector collector;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->ActiveInHierarchy()) {
                collector.Visit(*root);
            }
        }
    }
    std::stable_sort(collector.entries.begin(), collector.entries.end(), DrawsBefore);
    std::vector<Renderer*> out;
    out.reserve(collector.entries.size());
    for (const Entry& entry : collector.entries) {
        out.push_back(entry.renderer);
    }
    return out;
}

std::vector<DrawBatch> DrawOrder::CanvasBatches() {
    std::vector<std::pair<std::vector<int>, Canvas*>> roots;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            roots.emplace_back(HierarchyKey(canvas->GetGameObject()), canvas);
        }
    }
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) {
            return a.second->sortingOrder < b.second->sortingOrder;
        }
        return a.first < b.first;
    });

    std::vector<DrawBatch> batches;
    for (auto& [key, canvas] : roots) {
        DrawBatch batch;
        batch.sortingOrder = canvas->sortingOrder;
        batch.sequence = static_cast<int>(batches.size());
        batches.push_back(std::move(batch));
        CollectBatch(canvas->GetGameObject(), canvas, batches.size() - 1, batches);
    }
    // Collection order is not yet draw order. Roots of order 0 and 1, with a nested canvas of
    // order 5 under the first, are collected as 0, 5, 1 and come out as 0, 1, 5.
    std::stable_sort(batches.begin(), batches.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
    return batches;
}

} // namespace engine
