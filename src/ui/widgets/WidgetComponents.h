#pragma once

namespace UI {

// The common widgets' component types; part of ::RegisterUIComponents.
void RegisterWidgetComponents();

} // namespace UI
