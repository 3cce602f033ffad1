/*
 * Reads the platform settings from content and hands them to the static platform services. Load
 * changes nothing outside the value it returns; the services see the settings only once Apply
 * runs. The dependency status stays text until Apply turns it into the enum.
 */
#include "game/root/PlatformSettings.h"

#include "engine/assets/JsonUtility.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "foundation/framework/QVMisc.h"
#include "game/server/NetworkHelper.h"
#include "sdk/NativeBridge.h"
#include "sdk/PlatformServices.h"

namespace Core {

const engine::FieldList<PlatformSettings>& PlatformSettings::Fields() {
    static const auto list = engine::FieldList<PlatformSettings>()
                                 .Add("dependencyStatus", &PlatformSettings::dependencyStatus)
                                 .Add("socialGraphHost", &PlatformSettings::socialGraphHost)
                                 .Add("installedPackages", &PlatformSettings::installedPackages);
    return list;
}

PlatformSettings PlatformSettings::Load() {
    PlatformSettings settings;
    auto file = engine::Resources::Load<engine::TextAsset>("Settings/Platform");
    if (!file) {
        return settings;
    }
    if (!engine::JsonUtility::FromJsonOverwrite(file->text, settings)) {
        engine::Log::Warning("Settings/Platform is not readable; the platform stand-ins keep their defaults");
        // A fresh object, so that fields overwritten before the read failed cannot mix with the
        // defaults.
        return PlatformSettings{};
    }
    return settings;
}

void PlatformSettings::Apply() const {
    auto status = engine::EnumFromName<sdk::DependencyStatus>(dependencyStatus);
    if (!status) {
        engine::Log::Warning("Settings/Platform: unknown dependencyStatus '{}'", dependencyStatus);
    }
    // A name that matches no enum value is logged above and then counts as Available, so a
    // misspelt status does not make Splash skip its messaging and launch count.
    sdk::PlatformServices::SetStatus(status.value_or(sdk::DependencyStatus::Available));
    QVMisc::SetGraphHost(socialGraphHost);
    sdk::NativeBridge::SetInstalledPackages(installedPackages);
    // At start-up, before the first analytics call asks whether the game is online.
    NetworkHelper::SetSettings(GameServerSettings::Load());
}

} // namespace Core
