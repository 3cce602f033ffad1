/*
 * Keeps the running buff timers in a list and mirrors their seconds in the save. Init builds the
 * list from the stored values, SetValue and IncreaseValue change or create entries, and Update
 * takes the frame's time off those still above 0. The overloads taking text go through ParseType
 * and then use the enum versions. Init or Reset must have emptied the list before timers of
 * another save are used.
 */
#include "game/services/CoolTimeChecker.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

// A timer of infinite or NaN seconds would never run out (or never start), and its stored value would keep
// failing the cloud snapshot; such a value is refused wherever it could enter.
bool IsUsableSeconds(float seconds) {
    return std::isfinite(seconds);
}

} // namespace

void CoolTimeChecker::Init() {
    coolTimeDataList.clear();
    for (const auto& entry : engine::EnumEntries<CoolTimeType>()) {
        const std::string key = Const::Save::InGame::GetCoolTimeKey(entry.value);
        // A buff without a stored value reads as 0 and gets no timer.
        const float stored = SaveManager::GetFloat(key, 0.0f);
        if (!IsUsableSeconds(stored)) {
            engine::Log::Warning("CoolTimeChecker: '{}' holds {}, not a time; the buff stays off", key, stored);
            continue;
        }
        if (stored > 0) {
            coolTimeDataList.emplace_back(entry.value, stored);
        }
    }
}

const CoolTimeData* CoolTimeChecker::Find(CoolTimeType type) const {
    for (const CoolTimeData& data : coolTimeDataList) {
        if (data.Type() == type) {
            return &data;
        }
    }
    return nullptr;
}

CoolTimeData* CoolTimeChecker::Find(CoolTimeType type) {
    // Casting const away is allowed here because this overload runs on a non-const object, whose
    // list is non-const too.
    return const_cast<CoolTimeData*>(std::as_const(*this).Find(type));
}

void CoolTimeChecker::SetValue(CoolTimeType type, float seconds) {
    if (!IsUsableSeconds(seconds)) {
        engine::Log::Error("CoolTimeChecker: {} seconds for {} refused", seconds, engine::EnumToName(type));
        return;
    }
    CoolTimeData* data = Find(type);
    if (data == nullptr) {
        // Adding may move the vector's elements, so pointers and references to timers obtained
        // earlier must not be used after this.
        data = &coolTimeDataList.emplace_back(type, seconds);
    } else {
        data->SetRemainTime(seconds);
    }
    data->Save();
}

void CoolTimeChecker::IncreaseValue(CoolTimeType type, float seconds) {
    if (!IsUsableSeconds(seconds)) {
        engine::Log::Error("CoolTimeChecker: {} seconds for {} refused", seconds, engine::EnumToName(type));
        return;
    }
    CoolTimeData* data = Find(type);
    if (data == nullptr) {
        SetValue(type, seconds);
        return;
    }
    // Adds to the exact remainder, even one below 0: a timer that ended at -0.01 and gains 30
    // holds 29.99.
    data->SetRemainTime(data->RemainTime() + seconds);
    data->Save();
}

float CoolTimeChecker::GetValue(CoolTimeType type) const {
    const CoolTimeData* data = Find(type);
    return data != nullptr ? data->RemainTime() : 0.0f;
}

std::optional<CoolTimeChecker::CoolTimeType> CoolTimeChecker::ParseType(std::string_view typeName) {
    if (std::optional<CoolTimeType> byName = engine::EnumFromName<CoolTimeType>(typeName)) {
        return byName;
    }
    int number = 0;
    const char* end = typeName.data() + typeName.size();
    const auto [last, error] = std::from_chars(typeName.data(), end, number);
    // The whole text must be a number: "2" is accepted, but "2x" stops at the x, leaves last short
    // of end and is refused.
    if (error != std::errc() || last != end || typeName.empty()) {
        return std::nullopt;
    }
    return engine::EnumFromNumber<CoolTimeType>(number);
}

void CoolTimeChecker::SetValue(std::string_view typeName, float seconds) {
    const std::optional<CoolTimeType> type = ParseType(typeName);
    if (!type) {
        engine::Log::Error("Please enter the correct type: '{}'", typeName);
        return;
    }
    SetValue(*type, seconds);
}

float CoolTimeChecker::GetValue(std::string_view typeName) const {
    const std::optional<CoolTimeType> type = ParseType(typeName);
    if (!type) {
        engine::Log::Error("Please enter the correct type: '{}'", typeName);
        return -1.0f;
    }
    return GetValue(*type);
}

// Parses the name itself instead of testing the text version of GetValue, whose -1 for an unknown
// name would count as finished.
bool CoolTimeChecker::IsFinished(std::string_view typeName) const {
    const std::optional<CoolTimeType> type = ParseType(typeName);
    if (!type) {
        engine::Log::Error("Please enter the correct type: '{}'", typeName);
        return false;
    }
    return IsFinished(*type);
}

void CoolTimeChecker::Update() {
    const float delta = engine::Time::DeltaTime();
    if (delta <= 0) {
        return; // time scale 0: nothing runs down, so there is nothing new to store
    }
    for (CoolTimeData& data : coolTimeDataList) {
        // A timer at 0.01 losing 0.016 ends at -0.006 and is stored once more; from the next frame
        // this test skips it, so a finished timer stays listed without further writes.
        if (data.RemainTime() > 0) {
            data.SetRemainTime(data.RemainTime() - delta);
            data.Save();
        }
    }
}
