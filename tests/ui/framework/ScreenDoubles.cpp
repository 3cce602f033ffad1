/*
 * Gives the test screens and parts their counters, field lists and child bindings, and makes them
 * known to the component registry. A counting override adds one and then hands on to the real
 * screen step, so the behaviour under test stays that of UI::UI. Templates name these types as
 * components, so RegisterScreenDoubles has to run before such a template is instantiated.
 */
#include "ui/framework/ScreenDoubles.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/FieldTable.h"

namespace ScreenDoubles {

void CountingScreen::Show() {
    ++shows;
    UI::Show();
}

void CountingScreen::OnEndedShowAni() {
    ++endedShowAnimations;
    UI::OnEndedShowAni();
}

void CountingScreen::Hide() {
    ++hides;
    UI::Hide();
}

// The list is a function-local static, built on the first call and shared afterwards. It includes
// the base screen's fields because the doubles add none of their own.
#define SCREEN_FIELDS(Class)                                                                                           \
    const engine::FieldList<Class>& Class::Fields() {                                                                  \
        static const auto list = engine::FieldList<Class>().Include(UI::UI::Fields());                                 \
        return list;                                                                                                   \
    }

SCREEN_FIELDS(PlainScreen)
SCREEN_FIELDS(AnimatedScreen)
SCREEN_FIELDS(NoBackScreen)
SCREEN_FIELDS(BlockerScreen)
SCREEN_FIELDS(StackScreen0)
SCREEN_FIELDS(StackScreen1)
SCREEN_FIELDS(StackScreen2)
SCREEN_FIELDS(StackScreen3)
SCREEN_FIELDS(StackScreen4)
SCREEN_FIELDS(StackScreen5)
SCREEN_FIELDS(StackScreen6)
SCREEN_FIELDS(UpgradeBubble)
SCREEN_FIELDS(MainHUD)
SCREEN_FIELDS(MissingScreen)
SCREEN_FIELDS(WrongRootScreen)
SCREEN_FIELDS(TutorialUI)
SCREEN_FIELDS(NamedHideScreen)

#undef SCREEN_FIELDS

const engine::FieldList<BindingPart>& BindingPart::Fields() {
    // Stays empty because the references are filled from child names through DeclareFields.
    static const engine::FieldList<BindingPart> list;
    return list;
}

void BindingPart::DeclareFields(UI::FieldTable& table) {
    table.Add("title", title);
    table.Add("icon", icon);
    table.Add("badge", badge);
    table.Add("frame", frame);
    // Without a child of this name the reference stays empty and no warning is logged.
    table.Add("optionalNote", optionalNote, UI::FieldTable::Presence::Optional);
    // Numbered children feed this list: "[]slot1" loses its digits, and the stem "slot" leads to
    // "slotList".
    table.AddList("slotList", slotList);
    UIBase::DeclareFields(table);
}

const engine::FieldList<DerivedBindingPart>& DerivedBindingPart::Fields() {
    static const engine::FieldList<DerivedBindingPart> list;
    return list;
}

void DerivedBindingPart::DeclareFields(UI::FieldTable& table) {
    table.Add("titleButton", titleButton);
    // Declared before the base call below, so this Image claims ":title" and BindingPart's Text of
    // the same key stays empty. Calling the base first would reverse the order of the two claims.
    table.Add("title", ownTitle);
    BindingPart::DeclareFields(table);
}

// PathlessScreen is left out: it has no prefab path or field list of its own.
void RegisterScreenDoubles() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PlainScreen>();
    ComponentRegistry::Register<AnimatedScreen>();
    ComponentRegistry::Register<NoBackScreen>();
    ComponentRegistry::Register<BlockerScreen>();
    ComponentRegistry::Register<StackScreen0>();
    ComponentRegistry::Register<StackScreen1>();
    ComponentRegistry::Register<StackScreen2>();
    ComponentRegistry::Register<StackScreen3>();
    ComponentRegistry::Register<StackScreen4>();
    ComponentRegistry::Register<StackScreen5>();
    ComponentRegistry::Register<StackScreen6>();
    ComponentRegistry::Register<UpgradeBubble>();
    ComponentRegistry::Register<MainHUD>();
    ComponentRegistry::Register<MissingScreen>();
    ComponentRegistry::Register<WrongRootScreen>();
    ComponentRegistry::Register<TutorialUI>();
    ComponentRegistry::Register<NamedHideScreen>();
    ComponentRegistry::Register<BindingPart>();
    ComponentRegistry::Register<DerivedBindingPart>();
}

} // namespace ScreenDoubles
