#pragma once

#include "engine/core/EnumTraits.h"

namespace UI {

// The toast's colour themes: background, then text and outline colours.
enum class ToastTheme {
    Brown_Cream_Cream = 0,
    Yellow_Purple_Purple = 1,
    Yellow_Orange_Brown = 2,
};
TINDLEBY_ENUM(ToastTheme, Brown_Cream_Cream, Yellow_Purple_Purple, Yellow_Orange_Brown)

} // namespace UI
