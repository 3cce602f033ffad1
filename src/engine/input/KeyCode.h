#pragma once

namespace engine {

// Keys the game reads. Escape is the phone's back key (the window also sends it for Backspace); the arrows and
// W, A, S, D are the desktop's camera keys, and Plus and Minus its zoom keys.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    W,
    A,
    S,
    D,
    Plus,
    Minus,
};

} // namespace engine
