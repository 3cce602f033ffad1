#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"
#include "foundation/data/RewardData.h"
#include "foundation/data/StageProductData.h"
#include "foundation/data/StageUpgradeData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dataset {

struct ChapterInfoGameData;

// A stage, keyed "STAGE" + three chapter digits + three stage digits ("STAGE001001"). Rows are in play order.
struct StageInfoGameData : Table::GameData<StageInfoGameData>, Table::KeyedRow<std::string>, Table::NamedRow {
    static constexpr int StagesPerChapter = 7;

    // The station level that completes the stage.
    std::int32_t completeUpgradeValue = 0;
    std::vector<std::int32_t> customerKeys;
    // Element n - 1 weighs ordering n units at once.
    std::vector<std::int32_t> productOrderCountWeights;
    std::string reviewerNameKey;
    std::string reviewerTextKey;
    std::vector<StageUpgradeData> upgradeDatas;
    // Granted for completing the stage, from the chapter screen.
    std::vector<RewardData> rewardDatas;
    std::vector<StageProductData> productDatas;

    // Characters 5 to 7 and 8 to 10 of a stage key; empty for a key too short to hold them.
    static std::string GetChapterNumberText(std::string_view stageKey);
    static std::string GetStageNumberText(std::string_view stageKey);
    // chapter x 1000 + stage, the play order of a stage key; none for a key of another form.
    static std::optional<int> GetOrder(std::string_view stageKey);
    // True when target lies strictly before last. Keys of another form are never completed.
    static bool IsCompleted(std::string_view last, std::string_view target);

    std::string GetChapterKey() const;
    const ChapterInfoGameData* GetChapterInfo() const;
    int GetChapterNumber() const;
    int GetStageNumber() const;
    bool IsLastStage() const;
    // The key after this one (the next chapter's first after a seventh stage); it need not exist in the table.
    // Empty, with a warning, for a key of another form.
    std::string GetNextStageKey() const;
    // The row of GetNextStageKey(), or null without a log line: the last stage has no next row.
    const StageInfoGameData* GetNextStageInfo() const;

    // A customer appearance number drawn with the engine's random source, as at least three digits ("007").
    // Empty, with a warning, when the stage has none.
    std::string GetRandomCustomerKey() const;
    // Index of the first upgrade equal in type, custom key and price text; -1 when none.
    int GetUpgradeIndex(const StageUpgradeData& upgradeData) const;
    // The first stages grant their completion reward without an advertisement.
    bool IsStageClearAdsFree() const;

    // Localised texts of the reviewer keys above.
    std::string reviewerName() const;
    std::string reviewerText() const;

    static const engine::FieldList<StageInfoGameData>& Fields();
};

} // namespace Dataset
