/*
 * Loads a stage's layout file and decides whether it may be used. Load checks the key, reads the
 * text, parses it and hands the result to Check; a failure at one of these steps is logged and
 * gives no layout. Check gathers faults instead of stopping at the first, so one run shows most of
 * what is wrong with a file. It goes through the structures twice, because a child record may come
 * before its parent in the list. StageMap::Generate relies on these rules and throws on some
 * layouts that break them.
 */
#include "stage/map/StageLayout.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/ResourceLoader.h"
#include "stage/map/JobType.h"

#include <cmath>
#include <fmt/format.h>
#include <map>
#include <set>

namespace {

// Kinds that exist only as part of a parent. CanHold needs a case for each of them too, or a child
// of that kind is refused under whatever parent it names.
bool IsChildKind(ObjectType type) {
    switch (type) {
        case ObjectType::CustomerChair:
        case ObjectType::CustomerTableOrderSpot:
        case ObjectType::CraftingStation:
        case ObjectType::CashDeskPath:
        case ObjectType::ProductTableEnter:
        case ObjectType::ProductTableExit:
        case ObjectType::CustomerWaitingSpot:
            return true;
        default:
            return false;
    }
}

// Whether a parent of this kind can take a child of that kind.
bool CanHold(ObjectType parent, ObjectType child) {
    // The switch is on the child because each child kind has just one or two possible parents: a
    // queue cell fits both kinds of cash desk, a waiting spot only the self-pickup one.
    switch (child) {
        case ObjectType::CustomerChair:
        case ObjectType::CustomerTableOrderSpot:
            return parent == ObjectType::CustomerTable;
        case ObjectType::CraftingStation:
            return parent == ObjectType::UpgradeStation;
        case ObjectType::CashDeskPath:
            return parent == ObjectType::CashDesk || parent == ObjectType::CashDeskSelfPickup;
        case ObjectType::ProductTableEnter:
        case ObjectType::ProductTableExit:
            return parent == ObjectType::ProductTable;
        case ObjectType::CustomerWaitingSpot:
            return parent == ObjectType::CashDeskSelfPickup;
        default:
            return false;
    }
}

// Plain ASCII ranges, so the answer does not depend on the locale as std::isalnum's would. Dots
// and slashes are out, which keeps ".." from passing as a name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Describe(const EditorStructureData& record) {
    return fmt::format("{} record {} at ({}, {})", engine::EnumToName(record.type), record.uniqueIndex, record.cell.x,
                       record.cell.y);
}

void CheckTiles(const char* layer, const StageMapData::TilemapData& data, std::vector<std::string>& faults) {
    // StageGenerator::SetTilemapDatas pairs the two lists by position and would drop the surplus
    // of the longer one without a word.
    if (data.cellList.size() != data.spriteNameList.size()) {
        faults.push_back(
            fmt::format("{} has {} cells but {} tile names", layer, data.cellList.size(), data.spriteNameList.size()));
    }
    for (const std::string& name : data.spriteNameList) {
        if (!StageLayout::IsPlainName(name)) {
            faults.push_back(fmt::format("{} names the tile '{}', which is not a plain tile name", layer, name));
            return; // one is enough to refuse the file
        }
    }
}

void CheckModels(const EditorStructureData& record, std::vector<std::string>& faults) {
    for (const EditorStructureData::ModelData& model : record.modelDatas) {
        if (!StageLayout::IsSpritePath(model.path)) {
            faults.push_back(fmt::format("{} names the sprite '{}', which is not a path under Sprites/",
                                         Describe(record), model.path));
            // One bad path per record is reported, as one is enough to refuse the file.
            return;
        }
    }
}

} // namespace

bool StageLayout::IsPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        // A key is stricter than a tile name: "stage-1" fails here but passes IsPlainName.
        if (!IsNameChar(c) || c == '-') {
            return false;
        }
    }
    return true;
}

bool StageLayout::IsPlainName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (!IsNameChar(c)) {
            return false;
        }
    }
    return true;
}

bool StageLayout::IsSpritePath(std::string_view path) {
    if (path.empty()) {
        return true;
    }
    constexpr std::string_view prefix = "Sprites/";
    if (!path.starts_with(prefix)) {
        return false;
    }
    std::string_view rest = path.substr(prefix.size());
    while (true) {
        const std::size_t slash = rest.find('/');
        // On the last part slash is npos and substr takes all that is left. "Sprites/a/b" checks
        // "a", then "b"; "Sprites/", "Sprites/a/" and "Sprites/a//b" fail because each has an
        // empty part.
        if (!IsPlainName(rest.substr(0, slash))) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        rest = rest.substr(slash + 1);
    }
}

std::vector<std::string> StageLayout::Check(const StageMapData& mapData, const Dataset::StageInfoGameData* stageRow) {
    std::vector<std::string> faults;

    const StageMapData::CameraInfo& camera = mapData.cameraInfo;
    // The finite tests are needed besides the range tests: NaN compares false with any number, so
    // it would slip through <= and <.
    if (!std::isfinite(camera.clampWidth) || !std::isfinite(camera.clampHeight) || !std::isfinite(camera.zoomSize) ||
        !std::isfinite(camera.position.x) || !std::isfinite(camera.position.y) || camera.zoomSize <= 0 ||
        camera.clampWidth < 0 || camera.clampHeight < 0) {
        faults.push_back(fmt::format("the camera framing (clamp {} x {}, zoom {}) is not usable", camera.clampWidth,
                                     camera.clampHeight, camera.zoomSize));
    }

    CheckTiles("backgroundTileData", mapData.backgroundTileData, faults);
    CheckTiles("decoBackTileData", mapData.decoBackTileData, faults);
    CheckTiles("decoFrontTileData", mapData.decoFrontTileData, faults);
    CheckTiles("groundTileData", mapData.groundTileData, faults);
    if (mapData.groundTileData.cellList.empty()) {
        faults.push_back("the ground layer has no tile");
    }

    for (const EditorStructureData& record : mapData.employeeDatas) {
        if (record.type != ObjectType::Employee) {
            faults.push_back(fmt::format("{} stands among the employees", Describe(record)));
        }
        // An empty job list passes; only a text that names no job type is a fault.
        if (!record.customKey.empty() && !engine::EnumFromName<JobType>(record.customKey)) {
            faults.push_back(fmt::format("employee {} has the job list '{}', which names no job type", record.key,
                                         record.customKey));
        }
        CheckModels(record, faults);
    }

    // First pass: judges each record by itself and indexes the parents. The pointers lead into
    // mapData.structureDatas, which does not change while Check runs.
    std::map<int, const EditorStructureData*> parents;
    std::set<std::string> productKeys;
    int enters = 0;
    int exits = 0;
    for (const EditorStructureData& record : mapData.structureDatas) {
        CheckModels(record, faults);
        if (record.type == ObjectType::Employee) {
            faults.push_back(fmt::format("{} stands among the structures", Describe(record)));
            continue;
        }
        if (record.IsChild()) {
            if (!IsChildKind(record.type)) {
                faults.push_back(fmt::format("{} has the parent index '{}', but its kind is never a child",
                                             Describe(record), record.customKey));
            }
            continue;
        }
        // A child kind without a usable index must not enter parents, where other records could
        // attach themselves to it.
        if (IsChildKind(record.type)) {
            faults.push_back(
                fmt::format("{} needs its parent's index as customKey, not '{}'", Describe(record), record.customKey));
            continue;
        }
        // emplace keeps the first record of an index, so the children below are judged against
        // that one.
        if (!parents.emplace(record.uniqueIndex, &record).second) {
            faults.push_back(fmt::format("{} repeats the index of another record", Describe(record)));
        }
        if (record.type == ObjectType::Enter) {
            ++enters;
        } else if (record.type == ObjectType::Exit) {
            ++exits;
        } else if (record.type == ObjectType::UpgradeStation) {
            // For an upgrade station customKey holds the product key. The set spans the whole
            // list, so the second station of a product is caught wherever it stands.
            if (!productKeys.insert(record.customKey).second) {
                faults.push_back(fmt::format("two upgrade stations sell the product '{}'", record.customKey));
            }
            // Without a stage row there are no products to compare with, and only the duplicate
            // test applies.
            if (stageRow != nullptr) {
                bool known = false;
                for (const Dataset::StageProductData& product : stageRow->productDatas) {
                    known = known || product.key == record.customKey;
                }
                if (!known) {
                    faults.push_back(fmt::format("{} sells '{}', which is not a product of {}", Describe(record),
                                                 record.customKey, stageRow->key));
                }
            }
        }
    }
    if (enters == 0) {
        faults.push_back("there is no enter point");
    }
    if (exits == 0) {
        faults.push_back("there is no exit point");
    }

    // Second pass: with the parents known, each child can be matched to its own, whichever of the
    // two came first in the file.
    std::set<int> desksWithQueue;
    for (const EditorStructureData& record : mapData.structureDatas) {
        const std::optional<int> parentIndex = record.ParentIndex();
        // Skips the parents, and also the records with an index on a kind that is never a child,
        // which already have their fault from the first pass.
        if (!parentIndex || !IsChildKind(record.type)) {
            continue;
        }
        const auto parent = parents.find(*parentIndex);
        if (parent == parents.end()) {
            faults.push_back(fmt::format("missing parent structure / childType : {} parentIndex : {}",
                                         engine::EnumToName(record.type), *parentIndex));
            continue;
        }
        if (!CanHold(parent->second->type, record.type)) {
            faults.push_back(fmt::format("{} names {} as its parent, which cannot hold it", Describe(record),
                                         Describe(*parent->second)));
            continue;
        }
        // Counted only once the parent is known to take it, so a queue cell that names no desk
        // fills no gap.
        if (record.type == ObjectType::CashDeskPath) {
            desksWithQueue.insert(*parentIndex);
        }
    }
    // A desk with uniqueIndex 4 needs at least one CashDeskPath record whose customKey reads as 4.
    for (const auto& [index, record] : parents) {
        if ((record->type == ObjectType::CashDesk || record->type == ObjectType::CashDeskSelfPickup) &&
            !desksWithQueue.contains(index)) {
            faults.push_back(fmt::format("{} has no queue cell", Describe(*record)));
        }
    }
    return faults;
}

std::optional<StageMapData> StageLayout::Load(std::string_view stageKey, const Dataset::StageInfoGameData* stageRow) {
    // Tested before the key becomes part of a resource path.
    if (!IsPlainKey(stageKey)) {
        engine::Log::Error("Stage layout '{}': not a stage key (letters, digits and '_' only)", stageKey);
        return std::nullopt;
    }
    const ResourceLoader::TextPtr file = ResourceLoader::LoadStageData(stageKey);
    if (!file) {
        engine::Log::Error("Stage layout {}: there is no layout file Tables/stage/{}", stageKey, stageKey);
        return std::nullopt;
    }
    std::optional<StageMapData> mapData = engine::JsonUtility::FromJson<StageMapData>(file->text);
    if (!mapData) {
        engine::Log::Error("Stage layout {}: the file is not a readable layout (see the line above)", stageKey);
        return std::nullopt;
    }
    const std::vector<std::string> faults = Check(*mapData, stageRow);
    // Each fault gets its own log line before the layout is refused, so the file can be put right
    // in one go.
    for (const std::string& fault : faults) {
        engine::Log::Error("Stage layout {}: {}", stageKey, fault);
    }
    if (!faults.empty()) {
        return std::nullopt;
    }
    return mapData;
}
