#pragma once

// Registers the component types of src/ui (the screen manager, the widgets, the popups and their cells, the
// recycling list) with the template registry so content can carry them. Called from Core::RegisterAll.
void RegisterUIComponents();
