#pragma once

namespace UI {

// The recycling list's component types (ReuseScroller); part of RegisterUIComponents (ui/UIComponents.h). The
// cells register with the screens that use them.
void RegisterScrollerComponents();

} // namespace UI
