#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/util/SingletonBehaviour.h"
#include "ui/framework/UI.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace UI {

// The screen manager, placed in the main scene with its layers: creates each screen type once from its template
// "Prefabs/UI/" + PrefabPath, under the normal, top or bottom layer, shows and closes it, keeps closed screens for
// the next show and trims the least recently shown beyond MaximumCachingCount, closes the top screen on the back
// key, and tells the stage's touch handling whether world touches may reach it (CanRayTouch).
//
// The lists are never changed while walked: every walk goes over a copy, so a close handler may show or close
// screens from inside HideAllPopup, CleanUp or another close.
class UIManager : public Utils::SingletonBehaviour<UIManager> {
public:
    static constexpr int MaximumCachingCount = 5;

    std::string_view TypeName() const override { return "UIManager"; }
    static const engine::FieldList<UIManager>& Fields();

    // The layers, set in the scene: normal, top, bottom, and the parent of the fly-to-target effects.
    engine::Ref<engine::Transform> parentPopup;
    engine::Ref<engine::Transform> parentTopPopup;
    engine::Ref<engine::Transform> parentBottomPopup;
    engine::Ref<engine::Transform> parentEffectGroup;

    engine::Transform* EffectGroup() const { return parentEffectGroup.Get(); }

    // The back key is handled only while true (the tutorial holds it).
    bool CanBackButton() const { return canBackButton; }
    void SetCanBackButton(bool value) { canBackButton = value; }
    // World touches reach the stage only while true.
    bool CanRayTouch() const { return canRayTouch; }
    void SetCanRayTouch(bool value) { canRayTouch = value; }

    // The one screen of type T, shown: the live one (shown or closed) or a new one from its template. Null, with
    // an error line and nothing changed, when T declares no PrefabPath, its template does not load or the
    // template's root does not carry a T.
    template <class T>
    requires std::derived_from<T, UI> T* Show() { return static_cast<T*>(ShowScreen(ScreenType::Of<T>())); }
    // The first managed screen of exactly type T, shown or closed; null when none.
    template <class T>
    requires std::derived_from<T, UI> T* Get() const { return static_cast<T*>(FindScreen(typeid(T), false)); }
    // The same, among the screens active in the hierarchy.
    template <class T>
    requires std::derived_from<T, UI> T* GetActive() const { return static_cast<T*>(FindScreen(typeid(T), true)); }

    // Closes a managed screen: its close handlers (when callOnClosed), then the hide-bound source, then the screen
    // is deactivated and kept for its next show. Nothing happens for a screen the manager does not hold or one
    // already closed, so a close asked twice runs the handlers once.
    void Close(UI* ui, bool callOnClosed);

    // The layer a screen type is created under: top for ForceTopUIs, bottom for ForceBottomUIs, else normal.
    static engine::Transform* GetPopupByUIType(std::string_view typeName);
    template <class T> static engine::Transform* GetPopupByUIType() {
        return GetPopupByUIType(ScreenType::NameOf<T>());
    }

    // Stage start: hides every shown screen that the back key may hide, in creation order.
    void HideAllPopup();
    // Restart: raises the close handlers of every screen that CanDestroy and destroys it; the others stay.
    void CleanUp();
    // Destroys the manager and its screens and lets the engine drop the assets nothing uses any more.
    void Destroy();

    // The inactive children of the normal layer.
    int GetCurrentCachingCount() const;
    // Destroys the least recently shown closed screens of the normal layer beyond MaximumCachingCount.
    void ClearLRU();

    // Every live managed screen, shown or closed, in creation order.
    std::vector<UI*> Screens() const;
    bool IsCached(const UI* ui) const;
    size_t CachedCount() const;

protected:
    void OnAwake() override;
    void Update() override;
    void LateUpdate() override;

private:
    // What Show<T> knows of T, so the work is done once, outside the template.
    struct ScreenType {
        const std::type_info* type = nullptr;
        const std::string* name = nullptr;
        std::optional<std::string> prefabPath;
        UI* (*find)(engine::GameObject& object) = nullptr;

        template <class T> static const std::string& NameOf() {
            static const std::string name = ShortName(typeid(T));
            return name;
        }
        template <class T> static ScreenType Of() {
            ScreenType screen;
            screen.type = &typeid(T);
            screen.name = &NameOf<T>();
            if constexpr (requires {
                              { T::PrefabPath() } -> std::convertible_to<std::string>;
                          }) {
                screen.prefabPath = std::string(T::PrefabPath());
            }
            screen.find = [](engine::GameObject& object) -> UI* {
                for (T* candidate : object.GetComponents<T>()) {
                    if (typeid(*candidate) == typeid(T)) {
                        return candidate;
                    }
                }
                return nullptr;
            };
            return screen;
        }
    };

    static std::string ShortName(const std::type_info& type);

    UI* ShowScreen(const ScreenType& type);
    UI* FindScreen(const std::type_info& type, bool activeOnly) const;
    UI* TakeFromCache(const std::type_info& type);
    // CanRayTouch true again once no touch-blocking screen is active.
    void ReleaseRayTouchIfClear();
    bool AnyTouchBlockingScreenActive() const;
    void HandleBackKey();
    void Forget(const UI* ui);
    std::vector<engine::Ref<UI>> Snapshot() const;

    bool canBackButton = true;
    bool canRayTouch = true;
    std::vector<engine::Ref<UI>> uis;
    // The screens that have been closed (IsNoCacheClear ones excepted), shown again or not; always a subset of uis.
    std::vector<engine::Ref<UI>> cache;
};

} // namespace UI
