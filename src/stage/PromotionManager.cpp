/*
 * Runs one stage's product promotion from two dates and a product key; a key that is not empty
 * marks a running promotion. The constructor rebuilds this state from the saved end date: a future
 * date resumes the promotion, a past one may leave a cool-down. Setting a promotion saves it and
 * starts a cancellable wait, which finishes by calling StopPromotion; that saves again and opens
 * the cool-down. Starting, stopping and destruction all pass through CancelWait, so at most one
 * wait is pending.
 */
#include "stage/PromotionManager.h"

#include "engine/core/Task.h"
#include "engine/time/Clock.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Whole milliseconds, truncated; a span beyond the int range (a clock put far back) waits as long as a wait can.
int WholeMilliseconds(engine::TimeSpan span) {
    // The clamp comes before the cast because converting a double outside the int range is
    // undefined. 1500.9 ms gives 1500, and a negative span gives 0.
    const double ms = std::floor(span.TotalMilliseconds());
    return static_cast<int>(std::clamp(ms, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

// Free, so it is bound to nothing but its token: the manager's source, linked to the stage manager's lifetime. A
// cancelled wait ends at its suspension and never touches the manager again.
engine::Task<> WaitPromotionEnd(PromotionManager* manager, int milliseconds, engine::CancellationToken token) {
    co_await engine::Tasks::Delay(milliseconds, token);
    manager->StopPromotion();
}

} // namespace

PromotionManager::PromotionManager(std::string key, engine::CancellationToken lifetimeToken)
    : stageKey(std::move(key)), lifetime(std::move(lifetimeToken)) {
    const std::string endKey = Const::Save::InGame::GetPromotionEndDateKey(stageKey);
    if (!SaveManager::HasKey(endKey)) {
        return;
    }
    const std::optional<engine::DateTime> end = SaveManager::GetDateTime(endKey);
    if (!end) {
        // GetDateTime logged the text; a date that does not read is no promotion and no cool-down.
        return;
    }
    const engine::DateTime now = engine::Clock::Now();
    if (*end > now) {
        promotionKey = SaveManager::GetString(Const::Save::InGame::PromotionKey, "");
        promotionEndDate = *end;
        StartWait();
        return;
    }
    // The cool-down itself is not saved but derived from the end date: with an end at 12:00:00 and
    // a wait of 60 seconds, a load at 12:00:20 leaves 40 seconds and one at 12:01:00 leaves none.
    const engine::DateTime coolDownEnd = end->AddSeconds(Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionWaitTime));
    if (coolDownEnd > now) {
        nextAvailableDate = coolDownEnd;
    }
}

PromotionManager::~PromotionManager() {
    CancelWait();
}

bool PromotionManager::IsWaitAvailable() const {
    return nextAvailableDate > engine::Clock::Now();
}

engine::TimeSpan PromotionManager::GetPromotionRemainTime() const {
    if (!HasPromotion()) {
        return engine::TimeSpan::Zero();
    }
    return promotionEndDate - engine::Clock::Now();
}

engine::TimeSpan PromotionManager::GetWaitRemainTime() const {
    if (!IsWaitAvailable()) {
        return engine::TimeSpan::Zero();
    }
    return nextAvailableDate - engine::Clock::Now();
}

void PromotionManager::SetPromotion(const std::string& productKey) {
    if (HasPromotion() || productKey.empty()) {
        return;
    }
    const engine::DateTime now = engine::Clock::Now();
    promotionKey = productKey;
    promotionEndDate = now.AddSeconds(Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionTime));
    nextAvailableDate = now;
    Save();
    StartWait();
}

void PromotionManager::StopPromotion() {
    // One clock reading serves both dates, so the cool-down set here and the one the constructor
    // derives after a restart count from the same moment.
    const engine::DateTime now = engine::Clock::Now();
    promotionKey.clear();
    promotionEndDate = now;
    Save();
    nextAvailableDate = now.AddSeconds(Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::PromotionWaitTime));
    // When the wait itself made this call, its delay is already over and the cancel has nothing
    // left to stop; for another caller it keeps the pending wait from ending a later promotion.
    CancelWait();
}

void PromotionManager::Save() const {
    SaveManager::SetDateTime(Const::Save::InGame::GetPromotionEndDateKey(stageKey), promotionEndDate);
    SaveManager::SetString(Const::Save::InGame::PromotionKey, promotionKey);
}

void PromotionManager::StartWait() {
    CancelWait();
    tokenSource = std::make_unique<engine::CancellationSource>(engine::CancellationSource::CreateLinked({lifetime}));
    WaitPromotionEnd(this, WholeMilliseconds(promotionEndDate - engine::Clock::Now()), tokenSource->Token()).Forget();
}

void PromotionManager::CancelWait() {
    if (tokenSource) {
        tokenSource->Cancel();
        tokenSource.reset();
    }
}
