#pragma once

#include "foundation/save/CoolTimeType.h"
#include "game/services/CoolTimeData.h"

#include <optional>
#include <string_view>
#include <vector>

// The buff timers, at most one per buff, in order of creation. They count down in scaled game time while the game
// runs (time spent paused or closed does not count) and are stored whenever they change.
class CoolTimeChecker {
public:
    using CoolTimeType = ::CoolTimeType;

    // Empties the list, then makes a timer for every buff whose stored seconds are above 0, in enum order.
    void Init();
    // Sets the buff's seconds and stores them; makes the timer when the buff has none.
    void SetValue(CoolTimeType type, float seconds);
    // Adds to the buff's seconds and stores them; SetValue when the buff has no timer.
    void IncreaseValue(CoolTimeType type, float seconds);
    // Seconds left; 0 for a buff without a timer.
    float GetValue(CoolTimeType type) const;
    bool IsActive(CoolTimeType type) const { return GetValue(type) > 0; }
    bool IsFinished(CoolTimeType type) const { return GetValue(type) <= 0; }

    // The same by the buff's member name or its number (shop-management item keys are buff names). A text that
    // names no buff logs "Please enter the correct type": SetValue then does nothing, GetValue answers -1 and
    // IsFinished false.
    void SetValue(std::string_view typeName, float seconds);
    float GetValue(std::string_view typeName) const;
    bool IsFinished(std::string_view typeName) const;

    // One frame: every running timer loses the frame's scaled time and is stored.
    void Update();
    // Forgets every timer without touching the stored values, so that no timer of a wiped save writes again.
    void Reset() { coolTimeDataList.clear(); }

    const std::vector<CoolTimeData>& CoolTimeDataList() const { return coolTimeDataList; }

    static std::optional<CoolTimeType> ParseType(std::string_view typeName);

private:
    CoolTimeData* Find(CoolTimeType type);
    const CoolTimeData* Find(CoolTimeType type) const;

    std::vector<CoolTimeData> coolTimeDataList;
};
