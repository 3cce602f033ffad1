/*
 * Builds the text keys under which saved values and analytics figures are filed, by gluing a row's
 * key to a fixed prefix or suffix. The builders share no state and neither read nor write a store;
 * equal arguments give equal text, except in GetIsContinuousKey, which depends on the clock. Most
 * take their text unchecked, so an empty key yields just the fixed part. GetCoolTimeKey throws on
 * an undeclared value, while GetStageCompleteKey logs and returns an empty text. Changing a save
 * key's suffix cuts players off from values already stored under the old text.
 */
#include "foundation/save/Const.h"

#include "engine/core/Log.h"
#include "engine/text/CultureInfo.h"
#include "engine/text/Format.h"
#include "engine/time/Clock.h"

#include <charconv>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>

namespace {

// The member names of the observer's count types; these keys store them by name.
constexpr std::string_view ObserveCountMax = "Max";
constexpr std::string_view ObserveCountContinuous = "Continuous";

// The CostType and pay-type member that means "paid in a currency".
constexpr std::string_view CurrencyPayment = "Currency";

// Adds no separator: a suffix that needs an underscore must bring its own, as "_Level" does and
// "BuyCount" does not.
std::string Join(std::string_view first, std::string_view second) {
    std::string key;
    key.reserve(first.size() + second.size());
    key.append(first).append(second);
    return key;
}

// Three decimal digits as a number; none if any character is not a digit.
std::optional<int> ParseThreeDigits(std::string_view text) {
    int value = 0;
    // from_chars alone would accept a leading minus, reading "-12" as a number, so every character
    // is checked first.
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string Const::Save::GetStoreBuyCountKey(std::string_view storeItemKey) {
    return Join(storeItemKey, "BuyCount");
}

std::string Const::Save::GetReceiveInviteFriendKey(std::string_view inviteFriendKey) {
    return Join(inviteFriendKey, "IsReceived");
}

std::string Const::Save::GetActiveNotiKey(std::string_view key) {
    return Join(key, "NotiKey");
}

std::string Const::Save::InGame::GetPromotionEndDateKey(std::string_view runningStageKey) {
    return Join(runningStageKey, "PromotionEndDate");
}

// Stage and product are joined with nothing between them: "STAGE001002" and "tea" give
// "STAGE001002tea_Level".
std::string Const::Save::InGame::GetProductLevelKey(std::string_view runningStageKey, std::string_view productKey) {
    return Join(Join(runningStageKey, productKey), "_Level");
}

// The enum member's name becomes part of the stored key, so renaming a CoolTimeType member loses
// the time saved under its old name.
std::string Const::Save::InGame::GetCoolTimeKey(CoolTimeType type) {
    const std::string_view name = engine::EnumToName(type);
    if (name.empty()) {
        // A cast from a number nothing declares; a nameless key would collide for every such value.
        throw std::logic_error(fmt::format("GetCoolTimeKey: {} is not a CoolTimeType", static_cast<int>(type)));
    }
    return Join(name, "CoolTime");
}

std::string Const::Save::Tutorial::GetCompleteTutorialKey(std::string_view tutorialKey) {
    return Join(tutorialKey, "Completed");
}

std::string Const::Save::Event::GetCurrencyUseAmountKey(std::string_view eventKey) {
    return Join(eventKey, "_EventCurrencyUseAmount");
}

std::string Const::Save::Event::GetEventPassLevelKey(std::string_view eventKey) {
    return Join(eventKey, "_PassLevel");
}

std::string Const::Save::Event::GetMaxKey(std::string_view key) {
    return fmt::format("{0}_{1}", key, ObserveCountMax);
}

std::string Const::Save::Event::GetContinuousKey(std::string_view attendanceKey) {
    return fmt::format("{0}_{1}", attendanceKey, ObserveCountContinuous);
}

// Same suffix as Save::GetStoreBuyCountKey, so an event store row and a store item with equal keys
// would share one counter.
std::string Const::Save::Event::GetEventStoreBuyCountKey(std::string_view eventStoreKey) {
    return Join(eventStoreKey, "BuyCount");
}

std::string Const::Save::Event::GetReceiveExchangeKey(std::string_view eventLevelKey, std::string_view exchangeKey) {
    return fmt::format("{}_{}", eventLevelKey, exchangeKey);
}

std::string Const::Save::Event::GetIsContinuousKey() {
    // Cut to the date before formatting, so that the time of day cannot make two calls on one day
    // give different keys.
    const engine::DateTime today = engine::Clock::Now().Date();
    return fmt::format("{0}_IsContinuous", engine::Format::ToString(today, "G", engine::CultureInfo::Invariant()));
}

std::string Const::Save::Event::GetReceiveAttendanceKey(std::string_view attendanceItemKey) {
    return Join(attendanceItemKey, "IsReceived");
}

std::string Const::Save::ArisePackage::GetEndDateTimeKey(std::string_view packageKey) {
    return Join(packageKey, "_EndDateTime");
}

std::string Const::Analytics::GetStoreBuyItemKey(std::string_view storeItemKey, std::string_view costTypeName,
                                                 std::string_view costId) {
    // costId counts only when the type name is exactly "Currency": item "pack1" paid in "gem" ends
    // in "pack1_gem", while with "Ads" it ends in "pack1_Ads" whatever costId holds.
    return fmt::format("td_StoreBy_Item_{}_{}", storeItemKey, costTypeName == CurrencyPayment ? costId : costTypeName);
}

std::string Const::Analytics::GetStoreBuyGachaKey(std::string_view storeItemKey, std::string_view payTypeName,
                                                  std::string_view costId) {
    return fmt::format("td_StoreBuy_Gacha_{}_{}", storeItemKey, payTypeName == CurrencyPayment ? costId : payTypeName);
}

std::string Const::Analytics::GetEventLevelKey(std::string_view eventKey) {
    return fmt::format("td_{}_Level", eventKey);
}

// The save key's "_PassLevel" ending behind a "td_" prefix: "e1" gives "td_e1_PassLevel" here and
// "e1_PassLevel" in the save.
std::string Const::Analytics::GetEventPassLevelKey(std::string_view eventKey) {
    return fmt::format("td_{}_PassLevel", eventKey);
}

std::string Const::Analytics::GetStageCompleteKey(std::string_view stageKey) {
    // "STAGE", three chapter digits, three stage digits.
    constexpr std::size_t chapterAt = 5;
    constexpr std::size_t stageAt = 8;
    constexpr std::size_t digits = 3;
    std::optional<int> chapter;
    std::optional<int> stage;
    // Keeps both substr calls in range, as substr throws when its start lies past the end. A
    // shorter key leaves both numbers unset and takes the same error path as one with a non-digit,
    // such as "STAGE01A007".
    if (stageKey.size() >= stageAt + digits) {
        chapter = ParseThreeDigits(stageKey.substr(chapterAt, digits));
        stage = ParseThreeDigits(stageKey.substr(stageAt, digits));
    }
    if (!chapter || !stage) {
        engine::Log::Error("GetStageCompleteKey: '{}' is not a stage key of the form STAGE000000", stageKey);
        return {};
    }
    return fmt::format("td_stage{0}_{1}", *chapter, *stage);
}
