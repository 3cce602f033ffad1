#pragma once

namespace Core {

// The component types of src/game (start-up, context, audio), registered with the template registry so content can
// carry them. Called from Core::RegisterAll.
void RegisterGameComponents();

} // namespace Core
