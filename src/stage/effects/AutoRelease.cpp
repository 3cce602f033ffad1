#include "stage/effects/AutoRelease.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "stage/effects/PoolManager.h"

const engine::FieldList<AutoRelease>& AutoRelease::Fields() {
    // "type" names the component in a template, so the pool type is written "poolType".
    static const auto list = engine::FieldList<AutoRelease>().Add("poolType", &AutoRelease::type);
    return list;
}

void AutoRelease::Release() {
    if (PoolManager* pool = PoolManager::Current()) {
        pool->Release(this);
        return;
    }
    engine::Log::Warning("AutoRelease: no stage pool takes {} back; it is switched off", Name());
    GetGameObject()->SetActive(false);
}
