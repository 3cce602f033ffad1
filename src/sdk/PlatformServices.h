#pragma once

#include "engine/core/EnumTraits.h"
#include "engine/core/Task.h"

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
TINDLEBY_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
              UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther)

// Stand-in for the platform services' dependency check: answers after one frame with the configured status.
class PlatformServices {
public:
    static engine::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    static void SetStatus(DependencyStatus status);
    static void Reset();
};

} // namespace sdk
