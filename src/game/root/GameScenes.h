#pragma once

namespace Core {

// Registers the game's component types with the template registry and the "Splash" and "Main" scenes, each
// built from its template under Prefabs/Scenes/. Call once after the engine starts.
void RegisterGameComponents();
void RegisterGameScenes();

} // namespace Core
