// The stage layout loader on any text: the layout form, then the layout check (with and without the first stage's
// row), and a layout that passes the check is built (tile layers, holder groups, the camera's clamp area) as a stage
// entry builds it. A bad layout is refused with its faults, so the player keeps the stage they have; nothing may crash,
// leak or trip a sanitizer.

#include "engine/assets/JsonUtility.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "fuzz/FuzzSupport.h"
#include "stage/map/StageGenerator.h"
#include "stage/map/StageLayout.h"
#include "stage/map/StageMapData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

namespace {

const Dataset::StageInfoGameData* stageRow = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartEngine();
    fuzz_support::Check(Table::TableContainer::This().Initialize(), "the shipped tables did not load");
    const auto& stages = Dataset::StageInfoGameData::All();
    fuzz_support::Check(!stages.empty(), "the stage table has no rows");
    stageRow = &stages.front();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<StageMapData> mapData =
        engine::JsonUtility::FromJson<StageMapData>(fuzz_support::AsText(data, size));
    if (!mapData) {
        return 0;
    }
    // Against a stage's row (its products), then on its own: a layout sound apart from its products is still built,
    // so layouts of every stage reach the builder.
    (void)StageLayout::Check(*mapData, stageRow);
    if (!StageLayout::Check(*mapData, nullptr).empty()) {
        return 0;
    }
    engine::GameObject* root = engine::GameObject::Create("FuzzStage");
    std::map<StageTilemap, engine::Tilemap*> layers;
    std::map<StageGroup, engine::Transform*> groups;
    StageGenerator::Generate(root->GetTransform(), *mapData, layers, groups);
    engine::GameObject::DestroyImmediate(root);
    engine::Engine::Step(1.0 / 60.0);
    return 0;
}
