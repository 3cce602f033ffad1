#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/resources/AudioName.h"
#include "foundation/resources/PoolType.h"

#include <functional>
#include <string>

namespace engine {
class Component;
}

class UnlockBox;
class UpgradeStation;

// What the structures ask of parts of the game that sit beside or above the stage: the stage pool and its
// effects, the sounds, the running event, the wandering-store service and popup, and the upgrade bubble. Each of
// those fills in its entry when it starts; an entry left empty does nothing, so a stage runs headless and in tests
// without them. An entry bound to an owner is used only while the owner lives.
//
// Unlock boxes are the exception: with no pool filled in, a box is made from its template under the running stage
// and destroyed once opened, so a reveal never waits for the pool.
class StructureLinks {
public:
    StructureLinks() = delete;

    // The stage pool.
    static std::function<UnlockBox*(PoolType type, engine::Vector3 position)> takeUnlockBox;
    static std::function<void(UnlockBox& box)> releaseUnlockBox;
    // A one-shot effect of the stage pool (the unlock boxes', the level-up explosion).
    static std::function<void(PoolType effect, engine::Vector3 position)> playEffect;
    // A sound effect, not looping.
    static std::function<void(AudioName name)> playSound;
    // The running event: whether one runs, and the key of its currency.
    static std::function<bool()> hasEvent;
    static std::function<std::string()> eventCurrencyKey;

    // The wandering-store service.
    struct WanderingStoreService {
        std::function<bool()> isUnlocked;
        std::function<void()> unlock;
        // The offer list exists (drawn at least once).
        std::function<bool()> hasOfferList;
        // Some offer wants the advertisement notice.
        std::function<bool()> isShowAdsNoti;
    };
    static WanderingStoreService wanderingStoreService;
    // Raised by the service whenever its offers change.
    static engine::Event<>& OnWanderingStoreRefresh();

    // The wandering-store popup: opens it and calls onClosed once it closes.
    static void SetWanderingStorePopup(engine::Component& owner, std::function<void(std::function<void()>)> open);
    // False when no popup is filled in (or its owner died): nothing opened, onClosed is not called.
    static bool OpenWanderingStorePopup(std::function<void()> onClosed);

    // The upgrade bubble, a screen above the stage.
    struct UpgradeBubble {
        // The station the shown bubble is bound to; null while hidden.
        std::function<UpgradeStation*()> boundStation;
        std::function<void()> hide;
        // Shows the bubble and binds it to the station.
        std::function<void(UpgradeStation&)> showAndBind;
        // A station tap closed or moved the bubble: the outside tap of the same frame must not hide it.
        std::function<void()> markClickedUpgradeStation;
    };
    static void SetUpgradeBubble(engine::Component& owner, UpgradeBubble bubble);
    // Null when none is filled in or its owner died.
    static const UpgradeBubble* GetUpgradeBubble();

    // Empties every entry.
    static void Reset();

private:
    static engine::Ref<engine::Component> popupOwner;
    static std::function<void(std::function<void()>)> openPopup;
    static engine::Ref<engine::Component> bubbleOwner;
    static UpgradeBubble upgradeBubble;
};
