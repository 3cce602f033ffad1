#pragma once

namespace Utils {

// Registers the foundation's scene components (RectArea) with the template registry; part of the game's start-up
// registration.
void RegisterUtilComponents();

} // namespace Utils
