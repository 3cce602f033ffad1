/*
 * Restarts the particle system on each take from the pool and polls it every frame, releasing the
 * object once it no longer plays. Reset has to come before the first Update, which would otherwise
 * find the particles idle and release at once.
 */
#include "stage/effects/ParticleAutoRelease.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

const engine::FieldList<ParticleAutoRelease>& ParticleAutoRelease::Fields() {
    static const auto list = engine::FieldList<ParticleAutoRelease>().Include(AutoRelease::Fields());
    return list;
}

void ParticleAutoRelease::Awake() {
    // Searches inactive children too.
    particleSystem = GetComponentInChildren<engine::ParticleSystem>(true);
    if (!particleSystem) {
        engine::Log::Warning("ParticleAutoRelease: {} has no particle system; it ends at once", Name());
    }
}

void ParticleAutoRelease::Reset() {
    if (engine::ParticleSystem* particles = particleSystem.Get()) {
        particles->Play();
    }
}

void ParticleAutoRelease::Update() {
    const engine::ParticleSystem* particles = particleSystem.Get();
    if (particles == nullptr || !particles->IsPlaying()) {
        Release();
    }
}
