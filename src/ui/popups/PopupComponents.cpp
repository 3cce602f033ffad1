/*
 * Registers the component types of the common popup, the toast, the reward reveal and their cells
 * with the engine's component registry.
 */
#include "ui/popups/PopupComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/popups/CharacterImageRenderer.h"
#include "ui/popups/CommonCurrencyItem.h"
#include "ui/popups/CommonPopup.h"
#include "ui/popups/CommonRewardItem.h"
#include "ui/popups/CommonToast.h"
#include "ui/popups/ReceiveUI.h"

namespace UI {

// A new component type for these popups needs its own line here, because each type is registered
// by name of its class.
void RegisterPopupComponents() {
    engine::ComponentRegistry::Register<CommonPopup>();
    engine::ComponentRegistry::Register<CommonToast>();
    engine::ComponentRegistry::Register<ReceiveUI>();
    engine::ComponentRegistry::Register<CommonRewardItem>();
    engine::ComponentRegistry::Register<CommonCurrencyItem>();
    engine::ComponentRegistry::Register<CharacterImageRenderer>();
}

} // namespace UI
