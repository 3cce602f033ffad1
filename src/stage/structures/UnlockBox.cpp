/*
 * Runs an unlock box from being taken to being opened. Take supplies the box, Init gives it
 * drawing orders and the action, and OnTouch runs that action and gives the box back. The stored
 * action is also the box's state: while it is empty, a tap does nothing. Whether a box returns to
 * a pool or is destroyed depends on the hooks set in StructureLinks.
 */
#include "stage/structures/UnlockBox.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/StringUtil.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/map/StageMap.h"
#include "stage/structures/StructureLinks.h"

#include <utility>

const engine::FieldList<UnlockBoxEmployee>& UnlockBoxEmployee::Fields() {
    static const engine::FieldList<UnlockBoxEmployee> none;
    return none;
}

const engine::FieldList<UnlockBoxCustomerTable>& UnlockBoxCustomerTable::Fields() {
    static const engine::FieldList<UnlockBoxCustomerTable> none;
    return none;
}

const engine::FieldList<UnlockBoxCraftingStation>& UnlockBoxCraftingStation::Fields() {
    static const engine::FieldList<UnlockBoxCraftingStation> none;
    return none;
}

UnlockBox* UnlockBox::Take(PoolType type, engine::Vector3 position) {
    // Once a pool is filled in its answer is final: a null from it is passed on, with no fallback
    // to the template.
    if (StructureLinks::takeUnlockBox) {
        return StructureLinks::takeUnlockBox(type, position);
    }
    const ResourceLoader::TemplatePtr found = ResourceLoader::LoadUnlockBox(type);
    if (!found) {
        engine::Log::Error("No unlock box template for {}", engine::EnumToName(type));
        return nullptr;
    }
    const InGameManager* manager = InGameManager::Instance();
    Stage* stage = manager != nullptr ? manager->GetStage() : nullptr;
    engine::GameObject* object = engine::Instantiate(*found, stage != nullptr ? stage->GetTransform() : nullptr);
    auto* box = object != nullptr ? object->GetComponent<UnlockBox>() : nullptr;
    if (box == nullptr) {
        engine::Log::Error("The template of {} carries no unlock box", engine::EnumToName(type));
        // The instance already exists at this point and would otherwise stay behind in the stage.
        if (object != nullptr) {
            engine::GameObject::DestroyImmediate(object);
        }
        return nullptr;
    }
    object->SetName(Utils::StringUtil::RemoveCloneText(object->Name()));
    // Leaves the box without an action, so the caller still has to call Init before a tap can open
    // it.
    box->Reset();
    object->GetTransform()->SetPosition(position);
    return box;
}

void UnlockBox::Awake() {
    // The order gathered here is the one Init numbers by, and the first entry is the one Priority
    // reports.
    renderers.clear();
    for (engine::SpriteRenderer* renderer : GetGameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        renderers.emplace_back(renderer);
    }
}

void UnlockBox::Init(int sortingOrder, std::function<void()> action) {
    unlockAction = std::move(action);
    // With order 20 and 3 renderers they draw at 20, 21 and 22, and Priority answers 20.
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (engine::SpriteRenderer* renderer = renderers[i].Get()) {
            renderer->sortingOrder = sortingOrder + static_cast<int>(i);
        }
    }
}

void UnlockBox::Reset() {
    unlockAction = nullptr;
}

void UnlockBox::OnTouch() {
    // Taken out before it runs: a second tap in the same frame (or a box opened twice by its caller) must not
    // reveal the thing twice.
    std::function<void()> action = std::move(unlockAction);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    unlockAction = nullptr;
    if (!action) {
        return;
    }
    // Read before the action and Release, after which the box may be back in the pool or on its
    // way out. For the same reason nothing after Release should touch a member.
    const engine::Vector3 position = GetTransform()->Position();
    const PoolType effect = OpenEffect();
    action();
    Release();
    if (StructureLinks::playEffect) {
        StructureLinks::playEffect(effect, position);
    }
    if (StructureLinks::playSound) {
        StructureLinks::playSound(AudioName::UnlockBox);
    }
    Utils::CommonUtil::Vibrate();
}

void UnlockBox::Release() {
    if (StructureLinks::releaseUnlockBox) {
        StructureLinks::releaseUnlockBox(*this);
        return;
    }
    // Hidden first, so the opened box is out of sight whenever the destruction takes effect.
    GetGameObject()->SetActive(false);
    engine::GameObject::Destroy(GetGameObject());
}

int UnlockBox::Priority() const {
    // A box without renderers, or whose first one is gone, ranks at 0.
    const engine::SpriteRenderer* first = renderers.empty() ? nullptr : renderers.front().Get();
    return first != nullptr ? first->sortingOrder : 0;
}

std::vector<engine::SpriteRenderer*> UnlockBox::Renderers() const {
    std::vector<engine::SpriteRenderer*> out;
    for (const auto& renderer : renderers) {
        out.push_back(renderer.Get());
    }
    return out;
}
