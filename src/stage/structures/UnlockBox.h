#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/resources/PoolType.h"
#include "stage/effects/IPoolObject.h"
#include "stage/input/ITouchable.h"

#include <functional>
#include <vector>

namespace engine {
class SpriteRenderer;
}

// The crate that stands where something was unlocked until the player taps it open: then the thing shows up, the
// box goes back to the stage pool and plays its effect. The three kinds differ only in their pool and effect.
class UnlockBox : public engine::Component, public ITouchable, public IPoolObject {
public:
    // The box of the kind at the position, from the stage pool (StructureLinks); made from its template under the
    // running stage when there is no pool. Null, with a log line, when there is no template of that kind.
    static UnlockBox* Take(PoolType type, engine::Vector3 position);

    // renderer i draws at sortingOrder + i; unlockAction runs when the box is opened.
    void Init(int sortingOrder, std::function<void()> unlockAction);
    // The pool calls it on every take: a box from an earlier unlock must not open that one again.
    void Reset() override;
    engine::Component& PoolComponent() override { return *this; }
    // Runs the action once, gives the box back, plays the effect and sound and vibrates.
    void OnTouch() override;
    // The order of the first renderer, so a box in front wins the tap.
    int Priority() const override;

    PoolType GetPoolType() const override = 0;
    // The one-shot effect played where the box opens.
    virtual PoolType OpenEffect() const = 0;
    bool HasUnlockAction() const { return static_cast<bool>(unlockAction); }
    std::vector<engine::SpriteRenderer*> Renderers() const;

protected:
    void Awake() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    void Release();

    std::function<void()> unlockAction;
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
};

class UnlockBoxEmployee : public UnlockBox {
public:
    std::string_view TypeName() const override { return "UnlockBoxEmployee"; }
    static const engine::FieldList<UnlockBoxEmployee>& Fields();
    PoolType GetPoolType() const override { return PoolType::UnlockBoxEmployee; }
    PoolType OpenEffect() const override { return PoolType::UnlockBoxSmall; }
};

class UnlockBoxCustomerTable : public UnlockBox {
public:
    std::string_view TypeName() const override { return "UnlockBoxCustomerTable"; }
    static const engine::FieldList<UnlockBoxCustomerTable>& Fields();
    PoolType GetPoolType() const override { return PoolType::UnlockBoxCustomerTable; }
    PoolType OpenEffect() const override { return PoolType::UnlockBoxLarge; }
};

class UnlockBoxCraftingStation : public UnlockBox {
public:
    std::string_view TypeName() const override { return "UnlockBoxCraftingStation"; }
    static const engine::FieldList<UnlockBoxCraftingStation>& Fields();
    PoolType GetPoolType() const override { return PoolType::UnlockBoxCraftingStation; }
    PoolType OpenEffect() const override { return PoolType::UnlockBoxSmall; }
};
