#pragma once

namespace UI {

// The common popup's, the toast's, the reward reveal's and their cells' component types; part of
// ::RegisterUIComponents.
void RegisterPopupComponents();

} // namespace UI
