/*
 * Carries a screen through its shows. Show raises showCount, sets the state to Shown and starts
 * the show animation; Hide moves the state to Hiding and plays the way out, or closes at once when
 * there is no animation; the manager's Close then sets Closed and can run the handlers through
 * RaiseOnClosed. Animations end some time after the call that started them, so the code waiting on
 * them remembers the showCount it began with and does nothing once that has changed. Awake has to
 * run before the first Show, which relies on the buttons and animator it finds.
 */
#include "ui/framework/UI.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "foundation/util/ExtensionUtil.h"
#include "ui/framework/FieldTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISound.h"
#include "ui/widgets/CustomButton.h"

#include <exception>
#include <utility>

namespace UI {
namespace {

constexpr std::string_view kShowParameter = "isShow";
constexpr std::string_view kShowTag = "Show";
constexpr std::string_view kHideState = "Hide";
// The hide button stays held this long after a hide animation starts, so a second tap cannot land on it.
constexpr int kHideButtonHoldMilliseconds = 250;

} // namespace

const std::array<std::string_view, 5>& UI::HideButtonNames() {
    static constexpr std::array<std::string_view, 5> names{"HideBtn", "BtnHide", "hideBtn", "btnHide", "hideButton"};
    return names;
}

const std::array<std::string_view, 3>& UI::BlockerNames() {
    static constexpr std::array<std::string_view, 3> names{"BtnBlocker", "btnBlocker", "blocker"};
    return names;
}

const engine::FieldList<UI>& UI::Fields() {
    static const auto list =
        engine::FieldList<UI>().Property("CanBackButton", &UI::CanBackButton, &UI::SetCanBackButton);
    return list;
}

// An empty function is dropped here, so RaiseOnClosed never calls one, which would throw
// std::bad_function_call.
void UI::AddOnClosed(std::function<void()> handler) {
    if (handler) {
        onClosed.push_back(std::move(handler));
    }
}

// Passing an empty handler just clears the list.
void UI::SetOnClosed(std::function<void()> handler) {
    onClosed.clear();
    AddOnClosed(std::move(handler));
}

engine::Animator* UI::RootAnimator() const {
    return rootAnimator.Get();
}

// Only the first bound hide button is held during animations and pressed by HideButtonInvoke,
// though Awake gives every bound one a listener.
engine::Button* UI::HideButton() const {
    return hideButtons.empty() ? nullptr : hideButtons.front().Get();
}

engine::Button* UI::Blocker() const {
    return blockers.empty() ? nullptr : blockers.front().Get();
}

// Built on the first call from the object's dynamic type and then kept. For "UI::CommonPopup" the
// last "::" is at index 2, so the name starts at index 4: "CommonPopup".
const std::string& UI::ScreenTypeName() const {
    if (screenTypeName.empty()) {
        std::string full = engine::TypeName(typeid(*this));
        const size_t colon = full.rfind("::");
        screenTypeName = colon == std::string::npos ? std::move(full) : full.substr(colon + 2);
    }
    return screenTypeName;
}

void UI::DeclareFields(FieldTable& table) {
    UIBase::DeclareFields(table);
}

// The base call comes first because it fills hideButtons and blockers, which the loops below read.
// The listeners hold a Ref instead of a bare pointer, so a tap after the screen is gone does
// nothing. A blocker goes through HideButtonInvoke and so respects a held hide button, while a
// hide button calls Hide directly.
void UI::Awake() {
    UIBase::Awake();
    for (const auto& button : hideButtons) {
        Utils::ExtensionUtil::SetButtonListener(button.Get(), [self = engine::Ref<UI>(this)] {
            if (self) {
                self->Hide();
            }
        });
    }
    for (const auto& button : blockers) {
        Utils::ExtensionUtil::SetButtonListener(button.Get(), [self = engine::Ref<UI>(this)] {
            if (self) {
                self->HideButtonInvoke();
            }
        });
    }
    rootAnimator = GetComponent<engine::Animator>();
    hasShowParameter =
        rootAnimator && rootAnimator->HasParameter(kShowParameter, engine::AnimatorControllerParameterType::Bool);
}

void UI::Show() {
    // Raised before anything else, so that waits and hides begun for an earlier show are already
    // stale when this one starts.
    ++showCount;
    state = UIState::Shown;
    engine::GameObject* object = GetGameObject();
    object->SetActive(true);
    object->GetTransform()->SetAsLastSibling();
    if (hasShowParameter) {
        if (engine::Animator* animator = rootAnimator.Get()) {
            animator->Rebind();
            animator->SetBool(kShowParameter, true);
        }
        WaitEndShowAni().Forget();
    }
    // Without a show animation nothing would call OnEndedShowAni later, so the button is usable at
    // once; with one it stays held until then.
    if (engine::Button* hide = HideButton()) {
        hide->SetInteractable(!hasShowParameter);
    }
    // A fresh source for this show. Close copies the old one before it runs the handlers, so
    // showing again from a handler does not get the new source cancelled.
    cancellationTokenAtHide = engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()});
    PlayUISound(AudioName::ShowUI);
}

// The count is taken before the first suspension; after the wait it tells whether this is still
// the same show. The wait also ends when the animator is gone.
engine::Task<> UI::WaitEndShowAni() {
    const uint64_t shown = showCount;
    // A show that is over (closed, or replaced by a newer show) stops waiting too: a closed screen's animator
    // stands still in its show state and would hold the wait until the screen is shown again.
    engine::WaitAwaiter ended = engine::Tasks::WaitUntil([this, shown] {
        engine::Animator* animator = rootAnimator.Get();
        return showCount != shown || state != UIState::Shown || animator == nullptr ||
               !Utils::ExtensionUtil::IsAnimating(animator, {std::string(kShowTag)});
    });
    co_await ended;
    // A later show waits for its own animation; a screen closed meanwhile has nothing to end.
    if (showCount == shown && state == UIState::Shown) {
        OnEndedShowAni();
    }
}

void UI::OnEndedShowAni() {
    if (engine::Button* hide = HideButton()) {
        hide->SetInteractable(true);
    }
}

void UI::ShowOnlyAnim() {
    if (engine::Animator* animator = rootAnimator.Get()) {
        animator->SetBool(kShowParameter, true);
    }
}

void UI::HideOnlyAnim() {
    if (engine::Animator* animator = rootAnimator.Get()) {
        animator->SetBool(kShowParameter, false);
    }
}

// Takes one of three ways out: a named animation from HideAnimName, the animator's own "Hide"
// state, or an immediate Close. The first two set Hiding and leave the closing to CloseAfterHide.
void UI::Hide() {
    // A hide under way closes by itself; a closed screen has nothing to hide.
    if (state != UIState::Shown) {
        return;
    }
    const uint64_t shown = showCount;
    const auto closeAfter = [self = engine::Ref<UI>(this), shown] {
        if (self) {
            self->CloseAfterHide(shown);
        }
    };
    // A subclass that names an animation never falls through to the other ways: without an
    // animator the screen stays in Shown and can be hidden again later.
    if (const std::string animation = HideAnimName(); !animation.empty()) {
        auto* animator = GetComponent<engine::Animator>();
        if (animator == nullptr) {
            engine::Log::Warning("{}: no animator plays the hide animation {}; the screen stays open", Name(),
                                 animation);
            return;
        }
        // Set before the animation starts, because CloseAfterHide closes only a screen in Hiding;
        // a callback that came at once would otherwise be ignored.
        state = UIState::Hiding;
        Utils::ExtensionUtil::PlayAnimWithCallback(animator, animation, closeAfter);
        return;
    }
    engine::Animator* animator = rootAnimator.Get();
    // The "Hide" state is checked too: an animator that has the parameter but not that state
    // closes at once instead of waiting for an animation it cannot play.
    if (hasShowParameter && animator != nullptr && animator->HasState(0, kHideState)) {
        state = UIState::Hiding;
        animator->SetBool(kShowParameter, false);
        Utils::ExtensionUtil::HideAnimWithCallback(animator, closeAfter);
        if (engine::Button* hide = HideButton()) {
            hide->SetInteractable(false);
            DelayCallback(
                [button = engine::Ref<engine::Button>(hide)] {
                    if (button) {
                        button->SetInteractable(true);
                    }
                },
                kHideButtonHoldMilliseconds);
        }
        return;
    }
    if (UIManager* manager = UIManager::Instance()) {
        manager->Close(this, true);
    }
}

// For example, a hide begun in show 3 calls back with 3; if the screen has been shown again,
// showCount is 4 and the call does nothing.
void UI::CloseAfterHide(uint64_t hiddenShow) {
    // A show after the hide began owns the screen now, and a close that cut the animation short already ran.
    if (showCount != hiddenShow || state != UIState::Hiding) {
        return;
    }
    if (UIManager* manager = UIManager::Instance()) {
        manager->Close(this, true);
    }
}

void UI::HideButtonInvoke() {
    engine::Button* hide = HideButton();
    if (hide == nullptr) {
        Hide();
        return;
    }
    // A held or inactive button swallows the request: the screen is not hidden by another route,
    // so the back key cannot cut a show animation short.
    if (!hide->Interactable() || !hide->GetGameObject()->ActiveInHierarchy()) {
        return;
    }
    // The click may close and destroy the screen along with its button, so the button is checked
    // again before its sound plays.
    engine::Ref<engine::Button> pressed(hide);
    hide->onClick.Invoke();
    if (pressed) {
        if (auto* custom = dynamic_cast<CustomButton*>(pressed.Get())) {
            custom->PlayTouchSound();
        }
    }
}

void UI::DelayCallback(std::function<void()> callback, int delay) {
    RunDelayed(std::move(callback), delay).Forget();
}

// The callback is taken by value so that it lives in the coroutine's frame until the delay is
// over.
engine::Task<> UI::RunDelayed(std::function<void()> callback, int delay) {
    engine::WaitAwaiter wait = engine::Tasks::Delay(delay);
    co_await wait;
    if (callback) {
        callback();
    }
}

void UI::RaiseOnClosed() {
    // Taken first: a handler that shows this screen again subscribes for the new show, and must not lose it.
    std::vector<std::function<void()>> handlers;
    handlers.swap(onClosed);
    // Copied up front because a handler may destroy this screen. From here on the loop uses only
    // locals, no members.
    const std::string screen = Name();
    for (const auto& handler : handlers) {
        // One faulty handler must not leave the close half done or keep the others from hearing of it.
        try {
            handler();
        } catch (const std::exception& error) {
            engine::Log::Error("{}: a close handler threw: {}", screen, error.what());
        } catch (...) {
            engine::Log::Error("{}: a close handler threw an exception of unknown type", screen);
        }
    }
}

} // namespace UI
