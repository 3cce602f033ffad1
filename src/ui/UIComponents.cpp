/*
 * Passes registration on to the framework, widget, popup and scroller groups, in that order.
 */
#include "ui/UIComponents.h"

#include "ui/framework/FrameworkComponents.h"
#include "ui/popups/PopupComponents.h"
#include "ui/scroller/ScrollerComponents.h"
#include "ui/widgets/WidgetComponents.h"

void RegisterUIComponents() {
    UI::RegisterFrameworkComponents();
    UI::RegisterWidgetComponents();
    UI::RegisterPopupComponents();
    UI::RegisterScrollerComponents();
}
