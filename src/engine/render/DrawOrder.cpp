#include "engine/render/DrawOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

// One step of a renderer's sort path: a group it sits in, or the renderer itself as the last step.
struct Level {
    int layer;
    int order;
    int hierarchyIndex; // pre-order index of the object, so equal levels mean the same object

    auto Key() const { return std::tie(layer, order, hierarchyIndex); }
};

struct Entry {
    Renderer* renderer;
    std::vector<Level> path;
};

bool DrawsBefore(const Entry& a, const Entry& b) {
    size_t common = std::min(a.path.size(), b.path.size());
    for (size_t i = 0; i < common; ++i) {
        if (a.path[i].Key() != b.path[i].Key()) {
            return a.path[i].Key() < b.path[i].Key();
        }
    }
    return a.path.size() < b.path.size();
}

class Collector {
public:
    std::vector<Entry> entries;

    void Visit(const GameObject& node) {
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
        if (grouped) {
            groups.pop_back();
        }
    }

private:
    std::vector<Level> groups;
    int nextIndex = 0;
};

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

} // namespace engine
