/*
 * Waits for the animator's tagged state under a cancellable token, then hands the object back to
 * the pool. Reset belongs before Play: it rewinds the animator and makes the token that Play waits
 * on, which Release cancels again.
 */
#include "stage/effects/EffectBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "foundation/save/Const.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/effects/PoolManager.h"

void EffectBase::Awake() {
    animator = GetComponent<engine::Animator>();
}

void EffectBase::Reset() {
    tokenSource.Cancel();
    // Linked to this component's destruction as well, because the callback Play hands to the wait
    // captures this.
    tokenSource = engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()});
    if (engine::Animator* found = animator.Get()) {
        found->Rebind();
    }
}

void EffectBase::Play() {
    engine::Animator* found = animator.Get();
    if (found == nullptr) {
        engine::Log::Warning("EffectBase: {} has no animator to play; it ends at once", Name());
        Release();
        return;
    }
    Utils::ExtensionUtil::WaitAnimWithTag(
        found, Const::Animation::Show, [this] { Release(); }, tokenSource.Token());
}

void EffectBase::Release() {
    // Covers a release that comes while the wait still runs.
    if (!tokenSource.IsCancellationRequested()) {
        tokenSource.Cancel();
    }
    if (PoolManager* pool = PoolManager::Current()) {
        pool->Release(this);
        return;
    }
    engine::Log::Warning("EffectBase: no stage pool takes {} back; it is switched off", Name());
    GetGameObject()->SetActive(false);
}
