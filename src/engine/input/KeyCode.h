#pragma once

namespace engine {

// Keys the game reads. Escape is the phone's back key.
enum class KeyCode { None, Escape, Return, Space };

} // namespace engine
