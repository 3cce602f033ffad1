#pragma once

#include "foundation/save/CoolTimeType.h"

#include <string>

// One buff timer: seconds left, stored under the buff's name + "CoolTime".
class CoolTimeData {
public:
    CoolTimeData(CoolTimeType timerType, float seconds);

    const std::string& SaveKey() const { return saveKey; }
    CoolTimeType Type() const { return type; }
    // May end a little below 0: the last frame's tick is not clipped.
    float RemainTime() const { return remainTime; }
    void SetRemainTime(float seconds) { remainTime = seconds; }

    // Stores RemainTime under SaveKey.
    void Save() const;

private:
    std::string saveKey;
    float remainTime = 0;
    CoolTimeType type;
};
