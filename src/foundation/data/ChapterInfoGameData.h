#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/data/GameData.h"
#include "foundation/data/KeyedRow.h"
#include "foundation/data/NamedRow.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/AudioName.h"

#include <array>
#include <string>
#include <string_view>

namespace Dataset {

// A chapter of seven stages, keyed "CHAP" + three digits ("CHAP001").
struct ChapterInfoGameData : Table::GameData<ChapterInfoGameData>, Table::KeyedRow<std::string>, Table::NamedRow {
    // The music played while a stage of the chapter runs; written as its name or its number.
    AudioName bgmName = AudioName::BGM_Chapter1;
    // Hexadecimal colour of the chapter screen's dots of stages not yet completed.
    std::string dotColorCode;

    // Characters 4 to 6 of a chapter key; empty for a key too short to hold them.
    static std::string GetChapterNumberText(std::string_view chapterKey);
    // The chapter number; 0, with a warning, for a key of another form.
    int GetIndex() const;
    // Element n - 1 is the row of stage n of this chapter, or null (with the lookup's error line) when missing.
    std::array<const StageInfoGameData*, StageInfoGameData::StagesPerChapter> GetStageDatas() const;
    // True when this chapter comes after the chapter of the last completed stage. An empty key stands for the
    // first stage row; with no usable key at all only the first chapter is open.
    bool IsLocked(std::string_view lastCompletedStageKey) const;
    // The same for the stage the player is on ("LastCompletedStageKey", the first stage row by default).
    bool IsLocked() const;

    static const engine::FieldList<ChapterInfoGameData>& Fields();
};

} // namespace Dataset
