#pragma once

// The job kinds live with the player services, which keep a uniform per kind.
#include "foundation/util/JobType.h"
