#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "foundation/resources/PoolType.h"
#include "foundation/util/SingletonBehaviour.h"
#include "stage/effects/EffectName.h"

#include <memory>
#include <vector>

namespace engine {
class ObjectTemplate;
}

class AutoRelease;
class EarnEffect;
class EarnMultipleEffect;

namespace engine {
class Transform;
}

// The scene's player of named one-shot effects (a bought level-up, an opened unlock box, a paid product): each
// is taken from the running stage's pool of the same name and gives itself back when it ends. It also holds those
// effects' templates, which the pool asks for, and starts the UI's fly-to-target icons from their fixed set under
// the screen manager's effect group.
class EffectManager : public Utils::SingletonBehaviour<EffectManager> {
public:
    // An effect and its object template, set in the scene.
    struct EffectData {
        EffectName effectName = EffectName::UnlockBoxSmall;
        std::shared_ptr<engine::ObjectTemplate> prefab;

        static const engine::FieldList<EffectData>& Fields();
    };

    std::string_view TypeName() const override { return "EffectManager"; }
    static const engine::FieldList<EffectManager>& Fields();

    std::vector<EffectData> datas;

    // At the world position, with no rotation and unit scale (or the given ones; rotation in Euler degrees). The
    // particles below it, if any, start. Null, with a log line, while no stage runs or the pool has none to give.
    AutoRelease* PlayOnce(EffectName effectName, engine::Vector3 position);
    AutoRelease* PlayOnce(EffectName effectName, engine::Vector3 position, engine::Vector3 size);
    AutoRelease* PlayOnce(EffectName effectName, engine::Vector3 position, engine::Vector3 rotation,
                          engine::Vector3 size);

    // The template of the first entry of datas named as the type; null, with a log line, when there is none.
    std::shared_ptr<engine::ObjectTemplate> GetPrefab(PoolType type) const;

    // One icon from position to the target: the first EarnEffect below the effect group (inactive ones included)
    // that is not playing, started and not awaited. Null, and nothing happens, when none is idle.
    EarnEffect* PlayEarnEffect(engine::Vector3 position, engine::Transform* target, engine::SpritePtr icon);
    // A burst: the same with the first idle EarnMultipleEffect. Every icon of its group flies, whatever the count.
    EarnMultipleEffect* PlayEarnEffect(engine::Vector3 position, engine::Transform* target, engine::SpritePtr icon,
                                       int count);
    // Ends every flight of the set at once (a new stage starts with none of the last one's flights in the air).
    void StopEarnEffects();

    // Effect and pool type of the same name.
    static PoolType ToPoolType(EffectName effectName);

protected:
    void OnAwake() override {}
    bool WantsFrameCallbacks() const override { return false; }
};
