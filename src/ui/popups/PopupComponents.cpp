#include "ui/popups/PopupComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/popups/CommonPopup.h"
#include "ui/popups/CommonToast.h"

namespace UI {

void RegisterPopupComponents() {
    engine::ComponentRegistry::Register<CommonPopup>();
    engine::ComponentRegistry::Register<CommonToast>();
}

} // namespace UI
