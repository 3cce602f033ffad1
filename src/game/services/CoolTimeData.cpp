/*
 * Derives a timer's save key once, at construction, and writes the remaining seconds under it on
 * request.
 */
#include "game/services/CoolTimeData.h"

#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"

CoolTimeData::CoolTimeData(CoolTimeType timerType, float seconds)
    : saveKey(Const::Save::InGame::GetCoolTimeKey(timerType)), remainTime(seconds), type(timerType) {}

void CoolTimeData::Save() const {
    SaveManager::SetFloat(saveKey, remainTime);
}
