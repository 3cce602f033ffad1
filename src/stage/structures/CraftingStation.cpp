/*
 * Prepares a crafting station's sprites, carries out its two ways of being unlocked and switches
 * its work animation. Taps and reveals are passed to the parent upgrade station through two
 * callbacks, so OnSetParent has to run before either can reach it. The work animation begins in
 * OnEnterEmployee, and OnExitEmployee both stops it and frees the station for another job.
 */
#include "stage/structures/CraftingStation.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/Const.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"

#include <fmt/format.h>

const engine::FieldList<CraftingStation>& CraftingStation::Fields() {
    static const engine::FieldList<CraftingStation> none;
    return none;
}

void CraftingStation::Awake() {
    animator = GetComponentInChildren<engine::Animator>(true);
}

void CraftingStation::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    const std::vector<engine::SpriteRenderer*> renderers = ModelRenderers();
    int machine = 0;
    // The first sprite is the counter under the station and keeps its look.
    for (std::size_t i = 1; i < renderers.size(); ++i) {
        engine::SpriteRenderer* renderer = renderers[i];
        if (renderer == nullptr) {
            continue;
        }
        if (direction == Direction::Left) {
            renderer->flipX = true;
        }
        // The number counts matching sprites, not positions: if only the third and fifth sprites
        // match, they become CraftingStation1 and CraftingStation2.
        if (renderer->sprite && renderer->sprite->name.find("CraftingStation") != std::string::npos) {
            renderer->GetGameObject()->SetName(fmt::format("CraftingStation{}", ++machine));
        }
    }
    modelDatas = structureData.modelDatas;
}

engine::Vector2Int CraftingStation::EnterCell() const {
    return cell + Utils::CoordinateUtil::ToVector(direction);
}

UpgradeStation* CraftingStation::Parent() const {
    return parent.Get();
}

void CraftingStation::OnSetParent(UpgradeStation* station) {
    parent = station;
    engine::Ref<UpgradeStation> owner(station);
    // Both callbacks hold a handle and look the parent up on every call, so one that outlives the
    // parent does nothing.
    onTouch = [owner] {
        if (UpgradeStation* alive = owner.Get()) {
            alive->OnTouch();
        }
    };
    onUnlocked = [owner](CraftingStation* revealed) {
        if (UpgradeStation* alive = owner.Get()) {
            alive->OnUnlockedCraftingStation(revealed);
        }
    };
}

void CraftingStation::OnEnterEmployee() {
    if (engine::Animator* found = animator.Get()) {
        found->SetBool(Const::Animation::Work, true);
    }
}

void CraftingStation::OnExitEmployee() {
    // Cleared outside the animator check, so a station without an animator is freed as well.
    isProgress = false;
    if (engine::Animator* found = animator.Get()) {
        found->SetBool(Const::Animation::Work, false);
    }
}

void CraftingStation::Unlock() {
    // Set before the box is opened, so IsUnlocked can be true while the station is still hidden.
    isUnlocked = true;
    UnlockBox* box = UnlockBox::Take(PoolType::UnlockBoxCraftingStation, GetTransform()->Position());
    engine::Ref<CraftingStation> self(this);
    const auto reveal = [self] {
        CraftingStation* station = self.Get();
        if (station == nullptr) {
            return;
        }
        // Shown first, so the parent's handler runs after the station has been activated.
        station->SetActive(true);
        if (station->onUnlocked) {
            station->onUnlocked(station);
        }
    };
    if (box == nullptr) {
        // No box to tap: the station must still appear, or the product loses a station for good.
        reveal();
        return;
    }
    box->Init(FirstModelSortingOrder(), reveal);
}

void CraftingStation::UnlockImmediate() {
    isUnlocked = true;
    GetGameObject()->SetActive(true);
    if (onUnlocked) {
        onUnlocked(this);
    }
}

void CraftingStation::OnTouch() {
    // Until a parent is set the callback is empty and a tap does nothing.
    if (onTouch) {
        onTouch();
    }
}
