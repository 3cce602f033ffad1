#pragma once

// The component types of src/foundation (the framework's managers, scene helpers such as RectArea), registered
// with the template registry so content can carry them. Called from Core::RegisterAll.
void RegisterFoundationComponents();
