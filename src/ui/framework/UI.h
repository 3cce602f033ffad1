#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "ui/framework/UIBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Button;
} // namespace engine

namespace UI {

class FieldTable;
class UIManager;

// Where a managed screen stands between its shows. Not created and destroyed are the absence of the object.
enum class UIState { Closed, Shown, Hiding };

// Base of every screen, popup and overlay: the component on the root of a template under "Prefabs/UI/". A
// concrete screen declares `static std::string PrefabPath()`, its template's path under that folder, and is
// shown through UIManager::Show<T>(); it closes itself with Hide(), which ends in the manager's Close.
//
// Show and hide: a root animator with the Bool "isShow" plays the screen in (states tagged "Show") and out (the
// layer-0 state "Hide"); without one a screen appears and closes at once. The hide button is held while the show
// animation plays. OnClosed runs once, at the close that ends the current show.
class UI : public UIBase {
public:
    static const engine::FieldList<UI>& Fields();

    static const std::array<std::string_view, 5>& HideButtonNames();
    static const std::array<std::string_view, 3>& BlockerNames();

    // The back key and the stage-start sweep may hide this screen; a template may set it false.
    bool CanBackButton() const { return canBackButton; }
    void SetCanBackButton(bool value) { canBackButton = value; }

    // The close handlers of the current show: each runs once, at the close, while the screen is still active, and
    // the list is empty again before they run (a handler that shows this screen again subscribes for that show).
    void AddOnClosed(std::function<void()> handler);
    // Replaces every handler of the current show.
    void SetOnClosed(std::function<void()> handler);
    void ClearOnClosed() { onClosed.clear(); }
    bool HasOnClosed() const { return !onClosed.empty(); }

    bool HasShowParameter() const { return hasShowParameter; }
    // The animator on the screen's own root object, or null.
    engine::Animator* RootAnimator() const;
    // Made anew by every show, linked to the object's destruction; cancelled by the close.
    engine::CancellationSource& CancellationTokenAtHide() { return cancellationTokenAtHide; }

    engine::Button* HideButton() const;
    engine::Button* Blocker() const;

    // Never trimmed and never cached (the tutorial overlay).
    virtual bool IsNoCacheClear() const { return false; }
    // Destroyed by the restart clean-up.
    virtual bool CanDestroy() const { return true; }
    // A hide animation state to play before closing; none by default.
    virtual std::string HideAnimName() const { return {}; }
    virtual void Show();
    virtual void OnEndedShowAni();
    virtual void Hide();
    virtual void ShowOnlyAnim();
    virtual void HideOnlyAnim();

    // What a blocker tap and the back key do: press the hide button when it can be pressed, else Hide() when the
    // screen has none.
    void HideButtonInvoke();
    // Runs the callback after `delay` milliseconds of scaled time, unless the screen's object is destroyed first.
    void DelayCallback(std::function<void()> callback, int delay);
    // Waits while the root animator plays a state tagged "Show", then OnEndedShowAni(): for the latest show only,
    // and only while the screen is still shown.
    engine::Task<> WaitEndShowAni();

    UIState State() const { return state; }
    // How many times the screen has been shown.
    uint64_t ShowCount() const { return showCount; }
    // The class name without its namespace ("CommonPopup"), as the screen sets name it.
    const std::string& ScreenTypeName() const;

protected:
    void Awake() override;
    void DeclareFields(FieldTable& table) override;

private:
    friend class UIManager;

    engine::Task<> RunDelayed(std::function<void()> callback, int delay);
    // Close(this, true), unless a show came after the hide that asked for it.
    void CloseAfterHide(uint64_t hiddenShow);
    void RaiseOnClosed();

    bool canBackButton = true;
    std::vector<std::function<void()>> onClosed;
    bool hasShowParameter = false;
    engine::Ref<engine::Animator> rootAnimator;
    engine::CancellationSource cancellationTokenAtHide;
    UIState state = UIState::Closed;
    // Counts shows, so a hide, a show-end wait or a close begun for an earlier show can tell it is stale.
    uint64_t showCount = 0;
    mutable std::string screenTypeName;
};

} // namespace UI
