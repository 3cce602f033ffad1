/*
 * Makes the effect components known to the engine's registry, one call per concrete type, so a new
 * component class needs its own line here. EffectBase is not in the list: it leaves GetPoolType
 * pure, so no object of exactly that type can be created.
 */
#include "stage/effects/EffectComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "stage/effects/AnimationAutoRelease.h"
#include "stage/effects/AutoRelease.h"
#include "stage/effects/CoinSpawner.h"
#include "stage/effects/EarnEffect.h"
#include "stage/effects/EarnMultipleEffect.h"
#include "stage/effects/EffectManager.h"
#include "stage/effects/ObjectDestroyer.h"
#include "stage/effects/ParticleAutoRelease.h"
#include "stage/effects/PayEffect.h"

void RegisterEffectComponents() {
    engine::ComponentRegistry::Register<AutoRelease>();
    engine::ComponentRegistry::Register<AnimationAutoRelease>();
    engine::ComponentRegistry::Register<ParticleAutoRelease>();
    engine::ComponentRegistry::Register<PayEffect>();
    engine::ComponentRegistry::Register<EffectManager>();
    engine::ComponentRegistry::Register<EarnEffect>();
    engine::ComponentRegistry::Register<EarnMultipleEffect>();
    engine::ComponentRegistry::Register<CoinSpawn::CoinSpawner>();
    engine::ComponentRegistry::Register<ObjectDestroy::ObjectDestroyer>();
}
