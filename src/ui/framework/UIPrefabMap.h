#pragma once

#include <set>
#include <string>
#include <string_view>

namespace UI {

// The fixed sets of screen types, by class name, that decide a screen's layer and whether it lets world touches
// through.
class UIPrefabMap {
public:
    UIPrefabMap() = delete;

    // A new instance on every show, destroyed on close (no screen of the game).
    static const std::set<std::string, std::less<>>& MultipleUIs();
    // Created under the top layer.
    static const std::set<std::string, std::less<>>& ForceTopUIs();
    // Created under the bottom layer.
    static const std::set<std::string, std::less<>>& ForceBottomUIs();
    // Open, they leave world touches allowed.
    static const std::set<std::string, std::less<>>& AllowRaycastUIs();

    static bool IsMultiple(std::string_view typeName) { return MultipleUIs().contains(typeName); }
    static bool IsForceTop(std::string_view typeName) { return ForceTopUIs().contains(typeName); }
    static bool IsForceBottom(std::string_view typeName) { return ForceBottomUIs().contains(typeName); }
    static bool IsAllowRaycast(std::string_view typeName) { return AllowRaycastUIs().contains(typeName); }
};

} // namespace UI
