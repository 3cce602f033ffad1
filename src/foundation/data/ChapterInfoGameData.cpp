/*
 * Works out a chapter's number, its stage rows and its lock state from digits at fixed positions
 * in the keys. Stage keys carry their chapter's three digits too, so comparing two numbers is
 * enough to decide the lock.
 */
#include "foundation/data/ChapterInfoGameData.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "foundation/data/KeyDigits.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"

#include <fmt/format.h>
#include <optional>

namespace Dataset {
namespace {

// In "CHAP001" the digits follow four letters; in a stage key they follow the five of "STAGE".
constexpr std::size_t ChapterDigitsAt = 4;
constexpr std::size_t StageChapterDigitsAt = 5;

} // namespace

std::string ChapterInfoGameData::GetChapterNumberText(std::string_view chapterKey) {
    return KeyDigits::Text(chapterKey, ChapterDigitsAt);
}

int ChapterInfoGameData::GetIndex() const {
    const std::optional<int> number = KeyDigits::Number(key, ChapterDigitsAt);
    if (!number) {
        engine::Log::Warning("Chapter key '{}' is not of the form CHAP + 3 digits.", key);
        return 0;
    }
    return *number;
}

std::array<const StageInfoGameData*, StageInfoGameData::StagesPerChapter> ChapterInfoGameData::GetStageDatas() const {
    std::array<const StageInfoGameData*, StageInfoGameData::StagesPerChapter> stages{};
    const std::string digits = GetChapterNumberText(key);
    for (int n = 1; n <= StageInfoGameData::StagesPerChapter; ++n) {
        // Chapter "001" with n = 3 looks up "STAGE001003"; the fixed "00" relies on n being a
        // single digit.
        stages[static_cast<std::size_t>(n - 1)] = StageInfoGameData::Get(fmt::format("STAGE{}00{}", digits, n));
    }
    return stages;
}

bool ChapterInfoGameData::IsLocked() const {
    return IsLocked(SaveManager::GetString(Const::Save::LastCompletedStageKey, ""));
}

bool ChapterInfoGameData::IsLocked(std::string_view lastCompletedStageKey) const {
    // Copied because an empty key is replaced by the first stage row's key.
    std::string last(lastCompletedStageKey);
    if (last.empty() && !StageInfoGameData::All().empty()) {
        last = StageInfoGameData::All().front().key;
    }
    // With "STAGE002007" as the last stage this is 2, so chapter 3 is locked and chapter 2 open. A
    // malformed chapter key has index 0 and so counts as unlocked.
    const int lastChapter = KeyDigits::Number(last, StageChapterDigitsAt).value_or(1);
    return GetIndex() > lastChapter;
}

const engine::FieldList<ChapterInfoGameData>& ChapterInfoGameData::Fields() {
    using Row = ChapterInfoGameData;
    static const auto list = engine::FieldList<Row>()
                                 .Add("key", &Row::key)
                                 .Add("nameKey", &Row::nameKey)
                                 .Add("bgmName", &Row::bgmName)
                                 .Add("dotColorCode", &Row::dotColorCode)
                                 .ReadOnly("name", &Row::name);
    return list;
}

} // namespace Dataset
