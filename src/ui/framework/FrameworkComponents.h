#pragma once

namespace UI {

// The screen manager's component types; part of ::RegisterUIComponents.
void RegisterFrameworkComponents();

} // namespace UI
