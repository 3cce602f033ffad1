/*
 * Stores the hooks in static members, one slot each, so a later assignment replaces the earlier
 * one. The popup and the bubble are private and pass through setters that also record an owner;
 * their getters check owner and functions on each call. A reset callback registered with the
 * engine runtime empties everything.
 */
#include "stage/structures/StructureLinks.h"

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

#include <utility>

std::function<UnlockBox*(PoolType, engine::Vector3)> StructureLinks::takeUnlockBox;
std::function<void(UnlockBox&)> StructureLinks::releaseUnlockBox;
std::function<void(PoolType, engine::Vector3)> StructureLinks::playEffect;
std::function<void(AudioName)> StructureLinks::playSound;
std::function<bool()> StructureLinks::hasEvent;
std::function<std::string()> StructureLinks::eventCurrencyKey;
StructureLinks::WanderingStoreService StructureLinks::wanderingStoreService;
engine::Ref<engine::Component> StructureLinks::popupOwner;
std::function<void(std::function<void()>)> StructureLinks::openPopup;
engine::Ref<engine::Component> StructureLinks::bubbleOwner;
StructureLinks::UpgradeBubble StructureLinks::upgradeBubble;

namespace {

engine::Event<>& RefreshEvent() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static engine::Event<> event;
    return event;
}

// The initialiser is there for its side effect, the registration; nothing reads the value.
const bool registered = engine::Runtime::RegisterReset("StructureLinks", [] { StructureLinks::Reset(); });

} // namespace

engine::Event<>& StructureLinks::OnWanderingStoreRefresh() {
    return RefreshEvent();
}

void StructureLinks::SetWanderingStorePopup(engine::Component& owner, std::function<void(std::function<void()>)> open) {
    popupOwner = &owner;
    openPopup = std::move(open);
}

bool StructureLinks::OpenWanderingStorePopup(std::function<void()> onClosed) {
    if (!popupOwner || !openPopup) {
        return false;
    }
    openPopup(std::move(onClosed));
    return true;
}

void StructureLinks::SetUpgradeBubble(engine::Component& owner, UpgradeBubble bubble) {
    bubbleOwner = &owner;
    upgradeBubble = std::move(bubble);
}

const StructureLinks::UpgradeBubble* StructureLinks::GetUpgradeBubble() {
    const UpgradeBubble& bubble = upgradeBubble;
    // markClickedUpgradeStation is not checked, so callers must test it before calling: an empty
    // std::function throws.
    if (!bubbleOwner || !bubble.boundStation || !bubble.hide || !bubble.showAndBind) {
        return nullptr;
    }
    return &bubble;
}

void StructureLinks::Reset() {
    // A new entry needs its line here, or its function and captures outlive the reset. The event
    // is cleared, not replaced, so references to it stay valid.
    takeUnlockBox = nullptr;
    releaseUnlockBox = nullptr;
    playEffect = nullptr;
    playSound = nullptr;
    hasEvent = nullptr;
    eventCurrencyKey = nullptr;
    wanderingStoreService = {};
    RefreshEvent().Clear();
    popupOwner = nullptr;
    openPopup = nullptr;
    bubbleOwner = nullptr;
    upgradeBubble = {};
}
