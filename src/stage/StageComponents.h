#pragma once

// The object layer that the colliders of touchable structures sit on; templates write this number, and only this
// layer is named "Touchable".
inline constexpr int kTouchableLayer = 8;

// Registers the stage's component types (the stage manager, the stage, structures, employees, the camera) with the
// template registry and names the stage's object layers. Part of the
// game's start-up registration; call it after the engine starts, since starting the engine forgets layer names.
void RegisterStageComponents();
