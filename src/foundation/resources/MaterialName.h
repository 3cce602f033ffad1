#pragma once

#include "engine/core/EnumTraits.h"

// Shared materials under "Materials/"; the grey-scale one draws locked pictures.
enum class MaterialName { Image_Colorscale = 0 };
TINDLEBY_ENUM(MaterialName, Image_Colorscale)
