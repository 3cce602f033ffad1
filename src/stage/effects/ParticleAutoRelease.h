#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "stage/effects/AutoRelease.h"

// Gives itself back in the first frame it finds its particles no longer playing; every take plays them again.
// Without a particle system it goes back at its first frame.
class ParticleAutoRelease : public AutoRelease {
public:
    std::string_view TypeName() const override { return "ParticleAutoRelease"; }
    static const engine::FieldList<ParticleAutoRelease>& Fields();

    void Reset() override;

    engine::ParticleSystem* GetParticleSystem() const { return particleSystem.Get(); }

protected:
    // The first particle system at or below the object.
    void Awake() override;
    void Update() override;
    bool WantsFrameCallbacks() const override { return true; }

private:
    engine::Ref<engine::ParticleSystem> particleSystem;
};
