#pragma once

// Registers the pooled effect kinds and the effect manager with the component registry.
void RegisterEffectComponents();
