#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Object.h"
#include "ui/framework/UI.h"
#include "ui/framework/UIBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

// Screens of every kind the screen manager serves, with templates under content/Prefabs/UI/Test/. Three carry the
// class names the manager's fixed sets name (UpgradeBubble, MainHUD, TutorialUI), so the sets are tested as the
// game's screens meet them. Each counts the calls a test looks at.
namespace ScreenDoubles {

// Counts of the virtual steps, shared by the doubles.
class CountingScreen : public UI::UI {
public:
    int shows = 0;
    int endedShowAnimations = 0;
    int hides = 0;

    void Show() override;
    void OnEndedShowAni() override;
    void Hide() override;
};

#define SCREEN_DOUBLE(Class, Registered, Path)                                                                         \
    class Class : public CountingScreen {                                                                              \
    public:                                                                                                            \
        static std::string PrefabPath() { return Path; }                                                               \
        std::string_view TypeName() const override { return Registered; }                                              \
        static const engine::FieldList<Class>& Fields();                                                               \
    };

// No animator, a hide button.
SCREEN_DOUBLE(PlainScreen, "TestPlainScreen", "Test/PlainScreen")
// Show and hide animations ("isShow", "Show" tag, "Hide" state), a hide button and a blocker.
SCREEN_DOUBLE(AnimatedScreen, "TestAnimatedScreen", "Test/AnimatedScreen")
// CanBackButton false in its template.
SCREEN_DOUBLE(NoBackScreen, "TestNoBackScreen", "Test/NoBackScreen")
// A blocker and no hide button.
SCREEN_DOUBLE(BlockerScreen, "TestBlockerScreen", "Test/BlockerScreen")
SCREEN_DOUBLE(StackScreen0, "TestStackScreen0", "Test/StackScreen0")
SCREEN_DOUBLE(StackScreen1, "TestStackScreen1", "Test/StackScreen1")
SCREEN_DOUBLE(StackScreen2, "TestStackScreen2", "Test/StackScreen2")
SCREEN_DOUBLE(StackScreen3, "TestStackScreen3", "Test/StackScreen3")
SCREEN_DOUBLE(StackScreen4, "TestStackScreen4", "Test/StackScreen4")
SCREEN_DOUBLE(StackScreen5, "TestStackScreen5", "Test/StackScreen5")
SCREEN_DOUBLE(StackScreen6, "TestStackScreen6", "Test/StackScreen6")
// Bottom layer, lets world touches through.
SCREEN_DOUBLE(UpgradeBubble, "TestUpgradeBubble", "Test/UpgradeBubble")
// Lets world touches through; CanBackButton false in its template, as the HUD's.
SCREEN_DOUBLE(MainHUD, "TestMainHUD", "Test/MainHUD")
// A path with no template behind it.
SCREEN_DOUBLE(MissingScreen, "TestMissingScreen", "Test/NoSuchScreen")
// The plain screen's template, whose root carries a PlainScreen and not this.
SCREEN_DOUBLE(WrongRootScreen, "TestWrongRootScreen", "Test/PlainScreen")

#undef SCREEN_DOUBLE

// Never cached or trimmed, and it survives the restart clean-up, as the tutorial overlay does.
class TutorialUI : public CountingScreen {
public:
    static std::string PrefabPath() { return "Test/TutorialUI"; }
    std::string_view TypeName() const override { return "TestTutorialUI"; }
    static const engine::FieldList<TutorialUI>& Fields();
    bool IsNoCacheClear() const override { return true; }
    bool CanDestroy() const override { return false; }
};

// Closes through a hide animation played by name rather than the "isShow" parameter.
class NamedHideScreen : public CountingScreen {
public:
    static std::string PrefabPath() { return "Test/NamedHideScreen"; }
    std::string_view TypeName() const override { return "TestNamedHideScreen"; }
    static const engine::FieldList<NamedHideScreen>& Fields();
    std::string HideAnimName() const override { return "Hide"; }
};

// Declares no PrefabPath.
class PathlessScreen : public CountingScreen {
public:
    std::string_view TypeName() const override { return "TestPathlessScreen"; }
};

// A UI part with a field of every kind the binding fills.
class BindingPart : public UI::UIBase {
public:
    std::string_view TypeName() const override { return "TestBindingPart"; }
    static const engine::FieldList<BindingPart>& Fields();

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> badge;
    engine::Ref<engine::RectTransform> frame;
    engine::Ref<engine::Text> optionalNote;
    std::vector<engine::Ref<engine::Image>> slotList;

protected:
    void DeclareFields(UI::FieldTable& table) override;
};

// Declares a field of the same name as its base's: its own wins.
class DerivedBindingPart : public BindingPart {
public:
    std::string_view TypeName() const override { return "TestDerivedBindingPart"; }
    static const engine::FieldList<DerivedBindingPart>& Fields();

    engine::Ref<engine::Button> titleButton;
    engine::Ref<engine::Image> ownTitle;

protected:
    void DeclareFields(UI::FieldTable& table) override;
};

// Registers every double with the template registry, so their templates build in the content check too.
void RegisterScreenDoubles();

} // namespace ScreenDoubles
