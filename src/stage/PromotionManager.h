#pragma once

#include "engine/core/Cancellation.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

#include <memory>
#include <string>

// The running stage's timed promoted product: while it runs, a share of the orders go to that product; when it
// ends a cool-down starts before the next one can be set. One per stage entry. The end date is saved per stage
// (stage key + "PromotionEndDate") and the product under "PromotionKey", so a restart resumes a running promotion
// and its cool-down.
//
// The wait that ends the promotion belongs to this object: dropping it (the next stage entry) or stopping the
// promotion cancels the wait, so an earlier stage's wait never ends a later stage's promotion.
class PromotionManager {
public:
    // Restores the stage's saved promotion or cool-down. The wait also stops with `lifetime` (the stage manager's).
    PromotionManager(std::string stageKey, engine::CancellationToken lifetime);
    ~PromotionManager();
    PromotionManager(const PromotionManager&) = delete;
    PromotionManager& operator=(const PromotionManager&) = delete;

    bool HasPromotion() const { return !promotionKey.empty(); }
    const std::string& PromotionKey() const { return promotionKey; }
    bool IsPromotion(const std::string& productKey) const { return HasPromotion() && productKey == promotionKey; }
    // The cool-down after a promotion is running.
    bool IsWaitAvailable() const;
    const engine::DateTime& PromotionEndDate() const { return promotionEndDate; }
    const engine::DateTime& NextAvailableDate() const { return nextAvailableDate; }
    // Zero when no promotion runs.
    engine::TimeSpan GetPromotionRemainTime() const;
    // Zero when no cool-down runs.
    engine::TimeSpan GetWaitRemainTime() const;

    // Starts a promotion of "PROMOTION_TIME" seconds; nothing while one runs or for an empty key.
    void SetPromotion(const std::string& productKey);
    // Ends the promotion now and starts the "PROMOTION_WAIT_TIME" cool-down (the wait's end, the shop screen).
    void StopPromotion();
    void Save() const;

private:
    void StartWait();
    void CancelWait();

    std::string stageKey;
    engine::CancellationToken lifetime;
    std::string promotionKey;
    engine::DateTime promotionEndDate;
    engine::DateTime nextAvailableDate;
    std::unique_ptr<engine::CancellationSource> tokenSource;
};
