/*
 * Shows, closes and reuses screens. The list uis holds the screens made here until they are
 * forgotten, open or closed, while cache marks those that have been closed. ShowScreen reuses a
 * screen of the type or instantiates its template, Close deactivates or destroys it, and
 * LateUpdate has surplus closed ones trimmed. canRayTouch decides whether world touches pass:
 * showing a blocking screen clears it, and it is set again once no active screen blocks. Close
 * handlers may show, close or destroy screens in the middle of these methods, so loops that call
 * out walk copies, and references are checked again afterwards.
 */
#include "ui/framework/UIManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/StringUtil.h"
#include "stage/input/WorldTouchGate.h"
#include "ui/framework/UIPrefabMap.h"

#include <algorithm>
#include <fmt/format.h>

namespace UI {
namespace {

// The placeholder takes the screen's own path, so "Shop/Main" would load "Prefabs/UI/Shop/Main".
constexpr std::string_view kPrefabFolder = "Prefabs/UI/{0}";
// A close handler that keeps opening screens would hold the restart forever; no real chain comes near this.
constexpr int kMaxCleanUpPasses = 64;

bool Holds(const std::vector<engine::Ref<UI>>& list, const UI* ui) {
    return std::any_of(list.begin(), list.end(), [ui](const engine::Ref<UI>& held) { return held.Get() == ui; });
}

bool ActiveInHierarchy(const UI& ui) {
    return ui.GetGameObject()->ActiveInHierarchy();
}

} // namespace

const engine::FieldList<UIManager>& UIManager::Fields() {
    static const auto list = engine::FieldList<UIManager>()
                                 .Add("parentPopup", &UIManager::parentPopup)
                                 .Add("parentTopPopup", &UIManager::parentTopPopup)
                                 .Add("parentBottomPopup", &UIManager::parentBottomPopup)
                                 .Add("parentEffectGroup", &UIManager::parentEffectGroup);
    return list;
}

// Cuts at the last "::", the same way as UI::ScreenTypeName, so both give the same key for the
// lookups in UIPrefabMap.
std::string UIManager::ShortName(const std::type_info& type) {
    std::string full = engine::TypeName(type);
    const size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// The gate receives a function, not a value, so it reads canRayTouch as it stands at the moment of
// asking.
void UIManager::OnAwake() {
    canBackButton = true;
    canRayTouch = true;
    // The stage's touch handling sits below the screens and asks through its gate.
    WorldTouchGate::SetSource(*this, [this] { return canRayTouch; });
}

// For loops that hide or press screens: closing can erase entries from uis, which would invalidate
// an iterator over it. The Refs in the copy also show when a screen has died during the loop.
std::vector<engine::Ref<UI>> UIManager::Snapshot() const {
    std::vector<engine::Ref<UI>> copy;
    copy.reserve(uis.size());
    for (const auto& ui : uis) {
        if (ui) {
            copy.push_back(ui);
        }
    }
    return copy;
}

std::vector<UI*> UIManager::Screens() const {
    std::vector<UI*> live;
    for (const auto& ui : uis) {
        if (ui) {
            live.push_back(ui.Get());
        }
    }
    return live;
}

bool UIManager::IsCached(const UI* ui) const {
    // The null test is needed because an entry whose screen is gone also reads as null and would
    // match.
    return ui != nullptr && Holds(cache, ui);
}

size_t UIManager::CachedCount() const {
    return static_cast<size_t>(
        std::count_if(cache.begin(), cache.end(), [](const engine::Ref<UI>& ui) { return ui.IsAlive(); }));
}

UI* UIManager::FindScreen(const std::type_info& type, bool activeOnly) const {
    for (const auto& held : uis) {
        UI* ui = held.Get();
        // The typeid comparison is exact: a screen of a derived class is not found under its base.
        if (ui != nullptr && typeid(*ui) == type && (!activeOnly || ActiveInHierarchy(*ui))) {
            return ui;
        }
    }
    return nullptr;
}

UI* UIManager::TakeFromCache(const std::type_info& type) {
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        UI* ui = it->Get();
        if (ui != nullptr && typeid(*ui) == type) {
            cache.erase(it);
            return ui;
        }
    }
    return nullptr;
}

// A type that is not "multiple" has one screen that is shown again, even if it is already open; a
// "multiple" type gets a new copy on each call. Returns null when no screen could be made, or when
// the new one is gone by the end of its own Show.
UI* UIManager::ShowScreen(const ScreenType& type) {
    const std::string& typeName = *type.name;
    const bool blocksTouch = !UIPrefabMap::IsAllowRaycast(typeName);
    if (!UIPrefabMap::IsMultiple(typeName)) {
        // A closed screen stays in the cache while shown again; the cache only says it has been closed before.
        UI* found = FindScreen(*type.type, false);
        if (found == nullptr) {
            found = TakeFromCache(*type.type);
        }
        if (found != nullptr) {
            if (blocksTouch) {
                canRayTouch = false;
            }
            found->Show();
            return found;
        }
    }

    // Every failure below leaves the lists and CanRayTouch as they were: the caller gets none and the game goes on.
    if (!type.prefabPath) {
        engine::Log::Error(
            "{0} class에 public static string PrefabPath => \"prefabpath\"; 를 선언해주세요. (다른 UI 클래스 참고)",
            engine::TypeName(*type.type));
        return nullptr;
    }
    const std::string path = fmt::format(fmt::runtime(kPrefabFolder), *type.prefabPath);
    auto original = ResourceLoader::Load<engine::ObjectTemplate>(path);
    // The layer is chosen by type name, and the copy is created directly under it.
    engine::GameObject* copy = original ? engine::Instantiate(*original, GetPopupByUIType(typeName)) : nullptr;
    UI* ui = copy != nullptr ? type.find(*copy) : nullptr;
    if (ui == nullptr) {
        // The template loaded but lacks the expected component, so the useless copy is removed
        // before the failure is reported.
        if (copy != nullptr) {
            engine::GameObject::DestroyImmediate(copy);
        }
        engine::Log::Error("invalid prefab path - type:{0} path:{1}", engine::TypeName(*type.type), path);
        return nullptr;
    }
    copy->SetName(Utils::StringUtil::RemoveCloneText(copy->Name()));
    if (blocksTouch) {
        canRayTouch = false;
    }
    // Listed before Show runs, since Close ignores a screen that is not in uis; one that closes
    // itself while showing would otherwise stay open.
    uis.emplace_back(ui);
    engine::Ref<UI> shown(ui);
    ui->Show();
    // TutorialManager.RefreshGroupData() runs here once the tutorial exists.
    return shown.Get();
}

// Ends the current show. A call for a screen that is unknown or already closed does nothing, so
// closing twice runs the handlers once. With callOnClosed false the handlers are not run and stay
// on the screen's list.
void UIManager::Close(UI* ui, bool callOnClosed) {
    if (ui == nullptr || !Holds(uis, ui) || ui->state == UIState::Closed) {
        return;
    }
    // Set before the handlers run, so that a handler calling Close on this same screen returns at
    // the guard above.
    ui->state = UIState::Closed;
    const uint64_t closedShow = ui->showCount;
    engine::Ref<UI> alive(ui);
    // The source of the show being closed: a handler that shows the screen again gets a new one.
    engine::CancellationSource hideSource = ui->cancellationTokenAtHide;
    if (callOnClosed) {
        ui->RaiseOnClosed();
    }
    // Cancelled after the handlers, so they still see the show's token uncancelled.
    hideSource.Cancel();
    // A handler destroyed the screen. Nothing is left to deactivate, but it may have been the last
    // one blocking touches.
    if (!alive) {
        ReleaseRayTouchIfClear();
        return;
    }
    // A handler showed this screen again: that newer show stands.
    if (ui->showCount != closedShow) {
        return;
    }
    // Screens of a "multiple" type are never reused, so this one leaves both lists and is
    // destroyed. Forgetting it first also keeps it out of the touch check that follows.
    if (UIPrefabMap::IsMultiple(ui->ScreenTypeName())) {
        Forget(ui);
        engine::GameObject::Destroy(ui->GetGameObject());
        ReleaseRayTouchIfClear();
        return;
    }
    // The closed screen stays in uis, where the next ShowScreen finds it. It has to be inactive
    // before the touch check, which counts active screens.
    ui->GetGameObject()->SetActive(false);
    if (!ui->IsNoCacheClear() && !Holds(cache, ui)) {
        cache.emplace_back(ui);
    }
    ReleaseRayTouchIfClear();
    // TutorialManager.RefreshGroupData() runs here once the tutorial exists.
}

bool UIManager::AnyTouchBlockingScreenActive() const {
    return std::any_of(uis.begin(), uis.end(), [](const engine::Ref<UI>& held) {
        const UI* ui = held.Get();
        return ui != nullptr && ActiveInHierarchy(*ui) && !UIPrefabMap::IsAllowRaycast(ui->ScreenTypeName());
    });
}

// Only ever turns touches back on. If two blocking screens are open, closing the first changes
// nothing and closing the second sets the flag.
void UIManager::ReleaseRayTouchIfClear() {
    if (!AnyTouchBlockingScreenActive()) {
        canRayTouch = true;
    }
}

// Top is tested before bottom, so a type marked as both goes to the top layer; a type marked as
// neither goes to the ordinary popup layer.
engine::Transform* UIManager::GetPopupByUIType(std::string_view typeName) {
    UIManager* manager = Instance();
    if (manager == nullptr) {
        return nullptr;
    }
    if (UIPrefabMap::IsForceTop(typeName)) {
        return manager->parentTopPopup.Get();
    }
    if (UIPrefabMap::IsForceBottom(typeName)) {
        return manager->parentBottomPopup.Get();
    }
    return manager->parentPopup.Get();
}

// Calls Hide instead of Close, so hide animations play and some screens may still be on their way
// out when this returns.
void UIManager::HideAllPopup() {
    for (const auto& held : Snapshot()) {
        UI* ui = held.Get();
        if (ui != nullptr && ActiveInHierarchy(*ui) && ui->CanBackButton()) {
            ui->Hide();
        }
    }
}

void UIManager::CleanUp() {
    // Each pass takes the destroyable screens off the lists before their handlers run, so a handler finds them
    // gone; a screen a handler opens is caught by the next pass.
    for (int pass = 0;; ++pass) {
        std::vector<engine::Ref<UI>> doomed;
        for (const auto& held : uis) {
            if (held && held->CanDestroy()) {
                doomed.push_back(held);
            }
        }
        if (doomed.empty()) {
            break;
        }
        // Passes 0 to 63 close screens; if the 65th look still finds some, they are left as they
        // are and the loop ends.
        if (pass == kMaxCleanUpPasses) {
            engine::Log::Error("UIManager.CleanUp: close handlers kept opening screens; {} left open", doomed.size());
            break;
        }
        // Dead entries go as well, since CanDestroy can be asked only of a living screen.
        std::erase_if(uis, [](const engine::Ref<UI>& held) { return !held || held->CanDestroy(); });
        std::erase_if(cache, [](const engine::Ref<UI>& held) { return !held || held->CanDestroy(); });
        for (const auto& held : doomed) {
            UI* ui = held.Get();
            // An earlier handler in this pass may already have destroyed this screen.
            if (ui == nullptr) {
                continue;
            }
            // With the screen closed and off the lists, a Close call from one of its handlers does
            // nothing, so it cannot be closed twice.
            ui->state = UIState::Closed;
            engine::CancellationSource hideSource = ui->cancellationTokenAtHide;
            ui->RaiseOnClosed();
            hideSource.Cancel();
            if (held) {
                engine::GameObject::Destroy(held->GetGameObject());
            }
        }
    }
    // Rebuilds both lists from what is left: the remaining screens keep their order in uis, and
    // the inactive ones among them form the new cache.
    std::vector<engine::Ref<UI>> survivors = Snapshot();
    uis.clear();
    cache.clear();
    for (const auto& held : survivors) {
        uis.push_back(held);
        if (!ActiveInHierarchy(*held)) {
            cache.push_back(held);
        }
    }
    // The screens that blocked world touches are gone; what is left decides.
    canRayTouch = !AnyTouchBlockingScreenActive();
}

void UIManager::Destroy() {
    engine::GameObject::Destroy(GetGameObject());
    ClearInstance();
    engine::Resources::UnloadUnused();
}

// Counts all inactive children of the ordinary popup layer, whether or not they can be trimmed. It
// is a quick trigger for LateUpdate; ClearLRU makes the stricter count. The top and bottom layers
// are not looked at.
int UIManager::GetCurrentCachingCount() const {
    engine::Transform* layer = parentPopup.Get();
    if (layer == nullptr) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < layer->ChildCount(); ++i) {
        if (!layer->GetChild(i)->GetGameObject()->ActiveSelf()) {
            ++count;
        }
    }
    return count;
}

// Destroys the longest unused closed screens of the ordinary popup layer until MaximumCachingCount
// remain. Screens with IsNoCacheClear are neither counted nor removed, so a call can end without
// destroying anything.
void UIManager::ClearLRU() {
    engine::Transform* layer = parentPopup.Get();
    if (layer == nullptr) {
        return;
    }
    // Every show makes its screen the last sibling, so sibling order is least recently shown first.
    std::vector<UI*> closed;
    for (int i = 0; i < layer->ChildCount(); ++i) {
        engine::GameObject* child = layer->GetChild(i)->GetGameObject();
        if (child->ActiveSelf()) {
            continue;
        }
        for (UI* ui : child->GetComponents<UI>()) {
            if (Holds(uis, ui) && !ui->IsNoCacheClear()) {
                closed.push_back(ui);
                // One entry per object is enough; a second would count it twice and destroy it
                // twice.
                break;
            }
        }
    }
    if (closed.size() <= static_cast<size_t>(MaximumCachingCount)) {
        return;
    }
    // With a limit of 10 and 12 closed screens, the excess is 2, and the first two in sibling
    // order are destroyed.
    const size_t excess = closed.size() - static_cast<size_t>(MaximumCachingCount);
    for (size_t i = 0; i < excess; ++i) {
        Forget(closed[i]);
        engine::GameObject::Destroy(closed[i]->GetGameObject());
    }
}

// Clears both lists together, so that neither keeps an entry for a screen about to be destroyed,
// and drops dead entries on the way.
void UIManager::Forget(const UI* ui) {
    std::erase_if(uis, [ui](const engine::Ref<UI>& held) { return !held || held.Get() == ui; });
    std::erase_if(cache, [ui](const engine::Ref<UI>& held) { return !held || held.Get() == ui; });
}

void UIManager::Update() {
    if (canBackButton && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        HandleBackKey();
    }
}

// Picks the active screen with the highest sibling index among those that allow the back key, and
// presses its hide button. Screens that refuse the key are passed over, so one beneath them can
// still be hidden.
void UIManager::HandleBackKey() {
    UI* top = nullptr;
    // Starts below every real index, so a screen at index 0 can be chosen.
    int topIndex = -1;
    for (const auto& held : Snapshot()) {
        UI* ui = held.Get();
        if (ui == nullptr || !ActiveInHierarchy(*ui) || !ui->CanBackButton()) {
            continue;
        }
        // Sibling indices of different layers are compared as they are; on a tie the later screen wins.
        const int index = ui->GetTransform()->GetSiblingIndex();
        if (index >= topIndex) {
            top = ui;
            topIndex = index;
        }
    }
    if (top != nullptr) {
        top->HideButtonInvoke();
    }
}

// Checked once per frame, so screens closed during a frame are counted together, after the Update
// calls.
void UIManager::LateUpdate() {
    if (GetCurrentCachingCount() > MaximumCachingCount) {
        ClearLRU();
    }
}

} // namespace UI
