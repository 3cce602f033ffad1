// One frame of a long list being scrolled a screen at a time: a 10 000-item ReuseScroller in a 1080x1600 view of
// 200-unit cells (nine in view), each cell a UI part with a name-bound label and icon, moved by one view height per
// frame and then stepped through the engine's whole frame (update, layout, late update). Every frame therefore rebinds
// every cell in view, the worst a fling can ask of the list. Reported as wall time per frame.

#include "ScratchDir.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflection.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/FieldTable.h"
#include "ui/scroller/ReuseScroller.h"
#include "ui/scroller/ReuseScrollerListItem.h"
#include "ui/scroller/ScrollerComponents.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {


constexpr int ItemCount = 10000;
constexpr float ViewHeight = 1600;
constexpr float CellHeight = 200;

struct Entry {
    int id = 0;
    std::string title;
};
using EntryPtr = const Entry*;

class EntryCell : public UI::ReuseScrollerListItem<EntryPtr> {
public:
    std::string_view TypeName() const override { return "BenchEntryCell"; }
    void Bind(const EntryPtr& data) override {
        if (title) {
            title->SetText(data->title);
        }
        if (icon) {
            icon->SetFillAmount(static_cast<float>(data->id % 100) / 100.0f);
        }
    }

protected:
    void DeclareFields(UI::FieldTable& table) override {
        table.Add("title", title);
        table.Add("icon", icon);
        ReuseScrollerListItem::DeclareFields(table);
    }

private:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
};

using bench_support::ScratchDir;

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, engine::Rect area) {
    engine::GameObject* object = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rect = static_cast<engine::RectTransform*>(object->GetTransform());
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(area.Size());
    rect->SetAnchoredPosition(area.Min());
    return rect;
}

void BM_ScrollTenThousandItemsOneScreenPerFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ScratchDir dir;
    engine::EngineOptions options;
    options.dataDir = dir.path.string();
    options.contentDir = TINDLEBY_CONTENT_DIR;
    if (!engine::Engine::Initialize(options)) {
        state.SkipWithError("the engine cannot open its data folder");
        return;
    }
    engine::HeadlessBackend backend;
    engine::Engine::SetBackend(&backend);
    UI::RegisterScrollerComponents();
    engine::ComponentRegistry::Register<EntryCell>();

    engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();
    auto* canvas = static_cast<engine::RectTransform*>(canvasObject->GetTransform());
    engine::RectTransform* view = MakeRect("List", canvas, {0, 160, 1080, ViewHeight});
    view->GetGameObject()->AddComponent<engine::Image>();
    view->GetGameObject()->AddComponent<engine::Mask>();
    auto* scrollRect = view->GetGameObject()->AddComponent<engine::ScrollRect>();
    scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
    scrollRect->inertia = false;
    scrollRect->SetContent(MakeRect("Content", view, {0, 0, 1080, ViewHeight}));
    auto* scroller = view->GetGameObject()->AddComponent<UI::ReuseScroller>();

    engine::RectTransform* cellRect = MakeRect("EntryCell", canvas, {0, 0, 1080, CellHeight});
    cellRect->GetGameObject()->SetActive(false);
    auto* cellTemplate = cellRect->GetGameObject()->AddComponent<EntryCell>();
    MakeRect(":icon", cellRect, {20, 20, 160, 160})->GetGameObject()->AddComponent<engine::Image>();
    MakeRect(":title", cellRect, {200, 60, 800, 80})->GetGameObject()->AddComponent<engine::Text>();
    scroller->ItemPrefab = cellTemplate;

    std::vector<Entry> entries(ItemCount);
    auto list = std::make_shared<std::vector<EntryPtr>>();
    for (int i = 0; i < ItemCount; ++i) {
        entries[static_cast<size_t>(i)] = {i, "Entry number " + std::to_string(i)};
        list->push_back(&entries[static_cast<size_t>(i)]);
    }
    scroller->InitData(list, 0);
    engine::Engine::Step(1.0 / 60.0);

    // Half a cell off the grid, so a cell is cut at each edge of the view as in a real fling: nine cells in view.
    float position = CellHeight / 2;
    for (auto _ : state) {
        position += ViewHeight;
        if (position > scroller->ScrollSize()) {
            position = CellHeight / 2;
        }
        scroller->SetScrollPosition(position);
        engine::Engine::Step(1.0 / 60.0);
    }
    state.counters["cells"] = static_cast<double>(scroller->CreatedCellCount());
    engine::Engine::Shutdown();
}

} // namespace

BENCHMARK(BM_ScrollTenThousandItemsOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
