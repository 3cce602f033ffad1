/*
 * Holds the fixed name sets behind the UIPrefabMap checks, each built on first call and then
 * shared. Entries match by exact, case-sensitive type name.
 */
#include "ui/framework/UIPrefabMap.h"

namespace UI {

const std::set<std::string, std::less<>>& UIPrefabMap::MultipleUIs() {
    static const std::set<std::string, std::less<>> types;
    return types;
}

const std::set<std::string, std::less<>>& UIPrefabMap::ForceTopUIs() {
    static const std::set<std::string, std::less<>> types{"CommonToast", "ArisePackageUI"};
    return types;
}

const std::set<std::string, std::less<>>& UIPrefabMap::ForceBottomUIs() {
    static const std::set<std::string, std::less<>> types{"UpgradeBubble"};
    return types;
}

const std::set<std::string, std::less<>>& UIPrefabMap::AllowRaycastUIs() {
    // ArisePackageUI is missing here, so a place on the top layer does not by itself let touches
    // through.
    static const std::set<std::string, std::less<>> types{"UpgradeBubble", "MainHUD", "CommonToast", "TutorialUI"};
    return types;
}

} // namespace UI
