/*
 * Puts five widget classes into the engine's ComponentRegistry, one template call per class.
 */
#include "ui/widgets/WidgetComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/widgets/CenterGridLayoutGroup.h"
#include "ui/widgets/CustomButton.h"
#include "ui/widgets/CustomToggle.h"
#include "ui/widgets/FollowTarget.h"
#include "ui/widgets/HoldButton.h"

namespace UI {

// The type is the only argument, so another widget needs its header included above and its own
// line here.
void RegisterWidgetComponents() {
    engine::ComponentRegistry::Register<CustomButton>();
    engine::ComponentRegistry::Register<HoldButton>();
    engine::ComponentRegistry::Register<CustomToggle>();
    engine::ComponentRegistry::Register<CenterGridLayoutGroup>();
    engine::ComponentRegistry::Register<FollowTarget>();
}

} // namespace UI
