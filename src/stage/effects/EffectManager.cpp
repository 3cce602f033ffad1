/*
 * Turns effect names into pool types, takes an effect from the running stage's pool and poses it,
 * and starts idle icon flights found under the UI's effect group. The shorter PlayOnce overloads
 * fill in defaults and end in the one that takes position, rotation and size. No list of running
 * effects is kept here: the icon flights are looked up afresh on each call, and their own
 * IsPlaying tells which are free.
 */
#include "stage/effects/EffectManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/effects/AutoRelease.h"
#include "stage/effects/EarnEffect.h"
#include "stage/effects/EarnMultipleEffect.h"
#include "stage/effects/PoolManager.h"
#include "ui/framework/ScreenHooks.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

const engine::FieldList<EffectManager::EffectData>& EffectManager::EffectData::Fields() {
    static const auto list =
        engine::FieldList<EffectData>().Add("effectName", &EffectData::effectName).Add("prefab", &EffectData::prefab);
    return list;
}

const engine::FieldList<EffectManager>& EffectManager::Fields() {
    static const auto list = engine::FieldList<EffectManager>().Add("datas", &EffectManager::datas);
    return list;
}

PoolType EffectManager::ToPoolType(EffectName effectName) {
    // Paired by name and not by number, so the two enums may order their values differently. A
    // name without a counterpart is a programming error and throws.
    const std::optional<PoolType> type = engine::EnumFromName<PoolType>(engine::EnumToName(effectName));
    if (!type) {
        throw std::logic_error("EffectName " + std::string(engine::EnumToName(effectName)) + " has no pool type");
    }
    return *type;
}

AutoRelease* EffectManager::PlayOnce(EffectName effectName, engine::Vector3 position) {
    return PlayOnce(effectName, position, {}, engine::Vector3::One());
}

AutoRelease* EffectManager::PlayOnce(EffectName effectName, engine::Vector3 position, engine::Vector3 size) {
    return PlayOnce(effectName, position, {}, size);
}

AutoRelease* EffectManager::PlayOnce(EffectName effectName, engine::Vector3 position, engine::Vector3 rotation,
                                     engine::Vector3 size) {
    PoolManager* pool = PoolManager::Current();
    if (pool == nullptr) {
        engine::Log::Warning("EffectManager: no stage runs to play {}", engine::EnumToName(effectName));
        return nullptr;
    }
    AutoRelease* effect = pool->GetEffect(ToPoolType(effectName), {});
    if (effect == nullptr) {
        return nullptr; // the pool logged why
    }
    engine::Transform* transform = effect->GetTransform();
    // Stays ahead of the three setters below, so that the pose they give is the one that lasts.
    Utils::ExtensionUtil::Reset(transform);
    // Just the first particle system found is started; an effect without one is still posed and
    // returned.
    if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>()) {
        particles->Play();
    }
    transform->SetPosition(position);
    transform->SetEulerAngles(rotation);
    transform->SetLocalScale(size);
    return effect;
}

namespace {

// The set under the effect group, inactive ones included, in hierarchy order; empty without a screen manager.
template <class T> std::vector<T*> EarnEffectsOf() {
    engine::Transform* group = UI::EffectGroup();
    if (group == nullptr) {
        return {};
    }
    return group->GetGameObject()->GetComponentsInChildren<T>(true);
}

template <class T> T* FirstIdle() {
    // Hierarchy order decides: with three effects of which the first two are playing, the third is
    // taken, and a further request gets null until one ends.
    for (T* effect : EarnEffectsOf<T>()) {
        if (!effect->IsPlaying()) {
            return effect;
        }
    }
    return nullptr;
}

} // namespace

EarnEffect* EffectManager::PlayEarnEffect(engine::Vector3 position, engine::Transform* target, engine::SpritePtr icon) {
    EarnEffect* effect = FirstIdle<EarnEffect>();
    if (effect != nullptr) {
        effect->Play(std::move(icon), position, target).Forget();
    }
    return effect;
}

EarnMultipleEffect* EffectManager::PlayEarnEffect(engine::Vector3 position, engine::Transform* target,
                                                  engine::SpritePtr icon, int count) {
    EarnMultipleEffect* effect = FirstIdle<EarnMultipleEffect>();
    if (effect != nullptr) {
        // The returned pointer names the effect that was chosen, not a burst that surely started:
        // with a null target Play logs and declines, and the effect is returned all the same.
        effect->Play(std::move(icon), position, target, count).Forget();
    }
    return effect;
}

void EffectManager::StopEarnEffects() {
    // Idle effects are visited too; the two kinds are separate component types, so each needs its
    // own search.
    for (EarnEffect* effect : EarnEffectsOf<EarnEffect>()) {
        effect->Stop();
    }
    for (EarnMultipleEffect* effect : EarnEffectsOf<EarnMultipleEffect>()) {
        effect->Stop();
    }
}

std::shared_ptr<engine::ObjectTemplate> EffectManager::GetPrefab(PoolType type) const {
    const std::string_view typeName = engine::EnumToName(type);
    for (const EffectData& data : datas) {
        // The reverse of ToPoolType, again by name. The first match ends the search even when its
        // template is null, so a second entry of the same name is never reached.
        if (engine::EnumToName(data.effectName) == typeName) {
            if (!data.prefab) {
                engine::Log::Error("EffectManager: the entry of {} has no template", typeName);
            }
            return data.prefab;
        }
    }
    engine::Log::Error("EffectManager: no effect template for {}", typeName);
    return nullptr;
}
