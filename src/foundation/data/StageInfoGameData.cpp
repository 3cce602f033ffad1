/*
 * Reads the chapter and stage numbers out of a stage key and derives from them the play order,
 * completion, the chapter's row and the next stage. The static functions take any key text, while
 * the members work on the row's own key. The digits are the only source of these numbers, so the
 * offsets and the formats that build new keys must change together. The rest draws customers,
 * finds an upgrade's position and translates the reviewer texts.
 */
#include "foundation/data/StageInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/KeyDigits.h"
#include "foundation/data/TableText.h"

#include <fmt/format.h>

namespace Dataset {
namespace {

// The prefix fills characters 0 to 4, so in STAGE002005 the chapter digits start at 5 and the
// stage digits at 8.
constexpr std::size_t ChapterDigitsAt = 5;
constexpr std::size_t StageDigitsAt = 8;
constexpr std::string_view StagePrefix = "STAGE";

} // namespace

std::string StageInfoGameData::GetChapterNumberText(std::string_view stageKey) {
    return KeyDigits::Text(stageKey, ChapterDigitsAt);
}

std::string StageInfoGameData::GetStageNumberText(std::string_view stageKey) {
    return KeyDigits::Text(stageKey, StageDigitsAt);
}

std::optional<int> StageInfoGameData::GetOrder(std::string_view stageKey) {
    const std::optional<int> chapter = KeyDigits::Number(stageKey, ChapterDigitsAt);
    const std::optional<int> stage = KeyDigits::Number(stageKey, StageDigitsAt);
    if (!chapter || !stage) {
        return std::nullopt;
    }
    // STAGE002005 gives 2 * 1000 + 5 = 2005. Three stage digits stay below 1000, so a later
    // chapter sorts after every stage of an earlier one.
    return *chapter * 1000 + *stage;
}

bool StageInfoGameData::IsCompleted(std::string_view last, std::string_view target) {
    const std::optional<int> lastOrder = GetOrder(last);
    const std::optional<int> targetOrder = GetOrder(target);
    // Both orders must exist before they are compared. With last at STAGE001003, STAGE001002
    // counts as completed and STAGE001003 itself does not.
    return lastOrder && targetOrder && *targetOrder < *lastOrder;
}

std::string StageInfoGameData::GetChapterKey() const {
    return "CHAP" + GetChapterNumberText(key);
}

const ChapterInfoGameData* StageInfoGameData::GetChapterInfo() const {
    return ChapterInfoGameData::Get(GetChapterKey());
}

int StageInfoGameData::GetChapterNumber() const {
    // 0 stands for a key without readable digits; callers that must tell the two apart use
    // GetOrder, which answers none.
    return KeyDigits::Number(key, ChapterDigitsAt).value_or(0);
}

int StageInfoGameData::GetStageNumber() const {
    return KeyDigits::Number(key, StageDigitsAt).value_or(0);
}

bool StageInfoGameData::IsLastStage() const {
    // Last of its chapter, not of the table. A key without readable stage digits counts as stage 0
    // and so answers false.
    return GetStageNumber() == StagesPerChapter;
}

std::string StageInfoGameData::GetNextStageKey() const {
    const std::optional<int> chapter = KeyDigits::Number(key, ChapterDigitsAt);
    const std::optional<int> stage = KeyDigits::Number(key, StageDigitsAt);
    if (!chapter || !stage) {
        engine::Log::Warning("Stage key '{}' is not of the form STAGE + 3 chapter digits + 3 stage digits.", key);
        return {};
    }
    if (*stage == StagesPerChapter) {
        // STAGE001007 leads to STAGE002001. The key is built afresh here, so text after the digits
        // is not carried over.
        return fmt::format("{}{:03}001", StagePrefix, *chapter + 1);
    }
    // Only the stage digits change, so whatever follows them in the key is kept.
    std::string next = key;
    // STAGE001003 becomes STAGE001004; padding to three digits keeps the key's length and offsets
    // unchanged.
    next.replace(StageDigitsAt, KeyDigits::Count, fmt::format("{:03}", *stage + 1));
    return next;
}

const StageInfoGameData* StageInfoGameData::GetNextStageInfo() const {
    const std::string next = GetNextStageKey();
    // HasValue is asked before Get because a missing next row is a normal outcome here, not an
    // error.
    return next.empty() || !HasValue(next) ? nullptr : Get(next);
}

std::string StageInfoGameData::GetRandomCustomerKey() const {
    if (customerKeys.empty()) {
        engine::Log::Warning("Stage {} has no customer keys to draw from.", key);
        return {};
    }
    // The size is passed as the upper bound, so the index relies on Range leaving that bound out.
    const int index = engine::Random::Range(0, static_cast<int>(customerKeys.size()));
    // 7 gives "007" and -7 gives "-007". The number is widened to 64 bits before its sign is
    // flipped, since the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int32_t number = customerKeys[static_cast<std::size_t>(index)];
    // "D3": the sign stays in front of the padded digits.
    return number < 0 ? fmt::format("-{:03}", -static_cast<std::int64_t>(number)) : fmt::format("{:03}", number);
}

int StageInfoGameData::GetUpgradeIndex(const StageUpgradeData& upgradeData) const {
    for (std::size_t i = 0; i < upgradeDatas.size(); ++i) {
        // The values are not compared, so upgrades that differ only in them share the index of the
        // first.
        const StageUpgradeData& candidate = upgradeDatas[i];
        if (candidate.type == upgradeData.type && candidate.customKey == upgradeData.customKey &&
            candidate.priceText == upgradeData.priceText) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool StageInfoGameData::IsStageClearAdsFree() const {
    // Whole keys are compared, so a key with anything after its digits does not match.
    return key == "STAGE001001" || key == "STAGE001002" || key == "STAGE001003";
}

std::string StageInfoGameData::reviewerName() const {
    return TableText::Translate(reviewerNameKey);
}

std::string StageInfoGameData::reviewerText() const {
    return TableText::Translate(reviewerTextKey);
}

const engine::FieldList<StageInfoGameData>& StageInfoGameData::Fields() {
    using Row = StageInfoGameData;
    // The upgrade, reward and product members hold records that have field lists of their own.
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("completeUpgradeValue", &Row::completeUpgradeValue)
                                 .Add("customerKeys", &Row::customerKeys)
                                 .Add("productOrderCountWeights", &Row::productOrderCountWeights)
                                 .Add("reviewerNameKey", &Row::reviewerNameKey)
                                 .Add("reviewerTextKey", &Row::reviewerTextKey)
                                 .Add("upgradeDatas", &Row::upgradeDatas)
                                 .Add("rewardDatas", &Row::rewardDatas)
                                 .Add("productDatas", &Row::productDatas)
                                 .ReadOnly("name", &Row::name)
                                 .ReadOnly("reviewerName", &Row::reviewerName)
                                 .ReadOnly("reviewerText", &Row::reviewerText);
    return list;
}

} // namespace Dataset
