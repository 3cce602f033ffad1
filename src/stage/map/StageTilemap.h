#pragma once

#include "engine/core/EnumTraits.h"

// The tile layers of a stage, bottom to top. Guide exists only in the layout editor.
enum class StageTilemap { Background = 0, Ground = 1, DecoBack = 2, DecoFront = 3, Guide = 4 };
TINDLEBY_ENUM(StageTilemap, Background, Ground, DecoBack, DecoFront, Guide)
