/*
 * Keeps reusable stage objects in one queue per type and a table of every object created.
 * CreateObject enters an object in the table as in use; Release moves it to the back of its type's
 * queue, and Take hands out the front one or creates another when the queue holds no living
 * object. The table's idle flag and the queue change together, which is what keeps an object from
 * being queued twice. Objects destroyed from outside are not removed at once: their references
 * read null and each user of the queue or table skips them.
 */
#include "stage/effects/PoolManager.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Transform.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/save/Const.h"
#include "foundation/util/ExtensionUtil.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/effects/AutoRelease.h"
#include "stage/effects/EffectManager.h"

#include <fmt/format.h>
#include <stdexcept>

namespace {

engine::Transform* CreateGroupObject(const std::string& name, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::Transform* transform = object->GetTransform();
    Utils::ExtensionUtil::Reset(transform);
    return transform;
}

} // namespace

// Each link may be missing while no stage runs, so the walk stops at the first null and callers
// must expect null.
PoolManager* PoolManager::Current() {
    const InGameManager* manager = InGameManager::Instance();
    const Stage* stage = manager != nullptr ? manager->GetStage() : nullptr;
    return stage != nullptr ? stage->Pool() : nullptr;
}

PoolManager::PoolManager(engine::Transform* root, int totalChairCount) {
    engine::Transform* poolGroup = CreateGroupObject("Pool Group", root);
    poolRoot = poolGroup->GetGameObject();
    // A type's groups must exist before it is pre-warmed: Release looks the group up with at(),
    // which throws for an absent key.
    for (const auto& entry : engine::EnumEntries<PoolType>()) {
        engine::Transform* typeGroup = CreateGroupObject(std::string(entry.name), poolGroup);
        PoolGroup& group = groupByType[entry.value];
        group.EnableGroup = CreateGroupObject("enableGroup", typeGroup);
        group.DisableGroup = CreateGroupObject("disableGroup", typeGroup);
    }
    for (const auto& entry : engine::EnumEntries<PoolType>()) {
        PreWarm(entry.value, entry.value == PoolType::Customer ? totalChairCount : Const::DefaultPoolCount);
    }
}

PoolManager::~PoolManager() {
    // A dropped pool hands nothing out again; its objects go with it unless the stage change took them already.
    engine::GameObject::Destroy(poolRoot.Get());
}

// Objects start out marked as in use, so passing each one through Release parks it the same way as
// a later return. A count of 0 creates nothing, and the pool then grows on demand in Take.
void PoolManager::PreWarm(PoolType type, int count) {
    for (int i = 0; i < count; ++i) {
        IPoolObject* created = CreateObject(type);
        if (created == nullptr) {
            return; // logged; one line per type is enough
        }
        Release(created);
    }
}

std::shared_ptr<engine::ObjectTemplate> PoolManager::GetPrefab(PoolType type) {
    // There is no default case, so a value without a case falls through to the throw below. Since
    // the constructor pre-warms every listed type, a forgotten one shows up when the pool is
    // built, not at its first use.
    switch (type) {
        case PoolType::Customer:
            return ResourceLoader::LoadCustomer();
        case PoolType::SpecialCustomer:
            return ResourceLoader::LoadSpecialCustomer();
        case PoolType::UnlockBoxEmployee:
        case PoolType::UnlockBoxCustomerTable:
        case PoolType::UnlockBoxCraftingStation:
            return ResourceLoader::LoadUnlockBox(type);
        case PoolType::PayEffect:
            return ResourceLoader::LoadEffect(type);
        case PoolType::UnlockBoxSmall:
        case PoolType::UnlockBoxLarge:
        case PoolType::ReceiveProduct:
        case PoolType::ExplosionLevelUp: {
            // These templates come from the scene's EffectManager, which therefore has to exist
            // before the pool is constructed. Without it the pre-warm of these types stops at its
            // first object, and a later Take tries again.
            const EffectManager* effects = EffectManager::Instance();
            if (effects == nullptr) {
                engine::Log::Error("PoolManager: no EffectManager in the scene to give the {} template",
                                   engine::EnumToName(type));
                return nullptr;
            }
            return effects->GetPrefab(type);
        }
    }
    throw std::logic_error(fmt::format("Please Add Type {} PoolManager/GetPrefab", static_cast<int>(type)));
}

IPoolObject* PoolManager::CreateObject(PoolType type) {
    const std::shared_ptr<engine::ObjectTemplate> prefab = GetPrefab(type);
    if (!prefab) {
        engine::Log::Error("PoolManager: there is no template for {}", engine::EnumToName(type));
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*prefab);
    if (object == nullptr) {
        return nullptr; // the instantiation logged why
    }
    // The object has no group yet; Release or Take puts it under one.
    engine::Transform* transform = object->GetTransform();
    transform->SetLocalPosition({});
    transform->SetLocalEulerAngles({});
    IPoolObject* pooled = nullptr;
    // The first component that implements the interface stands for the whole object: its instance
    // id is the key in the table, so later releases must arrive through that same component.
    for (const auto& component : object->Components()) {
        pooled = dynamic_cast<IPoolObject*>(component.get());
        if (pooled != nullptr) {
            break;
        }
    }
    if (pooled == nullptr) {
        engine::Log::Error("PoolManager: the {} template {} has no pooled component", engine::EnumToName(type),
                           prefab->Source());
        engine::GameObject::DestroyImmediate(object);
        return nullptr;
    }
    if (pooled->GetPoolType() != type) {
        // Its own releases still come back here: the pool goes by the type it created the object for.
        engine::Log::Warning("PoolManager: the {} template {} says it is a {}", engine::EnumToName(type),
                             prefab->Source(), engine::EnumToName(pooled->GetPoolType()));
    }
    engine::Component& component = pooled->PoolComponent();
    // Entered as not idle, because Release refuses an object that is already marked idle. The type
    // stored is the requested one, and Release picks the group by it.
    members[component.InstanceId()] = Member{type, false, &component};
    return pooled;
}

// An empty result lets the customer getters return null without taking an object from the pool.
std::optional<engine::Vector3> PoolManager::EnterPosition(const engine::Transform* enter) {
    if (enter == nullptr) {
        engine::Log::Error("PoolManager: a customer was asked for without an enter point");
        return std::nullopt;
    }
    return enter->Position();
}

IPoolObject* PoolManager::Take(PoolType type, engine::Vector3 position) {
    PoolGroup& group = groupByType.at(type);
    IPoolObject* taken = nullptr;
    // Entries whose component was destroyed while idle are dropped here for good. With a dead, a
    // living and another living entry queued, the first is discarded, the second is handed out and
    // the third stays.
    while (taken == nullptr && !group.AvailableList.empty()) {
        const PoolGroup::Entry entry = group.AvailableList.front();
        group.AvailableList.pop_front();
        if (entry.IsAlive()) {
            taken = entry.object;
        }
    }
    if (taken == nullptr) {
        taken = CreateObject(type);
        if (taken == nullptr) {
            return nullptr;
        }
    }
    // The entry exists for a reused object as well as a new one, as CreateObject made it. Clearing
    // the flag is what allows the next Release to accept the object.
    members[taken->PoolComponent().InstanceId()].idle = false;
    taken->PoolGameObject()->SetActive(true);
    engine::Transform* transform = taken->PoolTransform();
    if (engine::Transform* enable = group.EnableGroup.Get()) {
        transform->SetParent(enable, false);
    }
    transform->SetLocalPosition({});
    transform->SetLocalEulerAngles({});
    // Reset runs with the object active, under its group and at the group's origin. The world
    // position is set afterwards, so a Reset that moves the object cannot displace it from the
    // requested place.
    taken->Reset();
    transform->SetPosition(position);
    return taken;
}

AutoRelease* PoolManager::GetEffect(PoolType type, engine::Vector3 position) {
    return Get<AutoRelease>(type, position);
}

void PoolManager::Release(IPoolObject* object) {
    if (object == nullptr) {
        engine::Log::Warning("PoolManager: nothing to release");
        return;
    }
    engine::Component& component = object->PoolComponent();
    const auto found = members.find(component.InstanceId());
    // The living reference is checked as well as the id, so an entry left behind by a destroyed
    // object does not count as membership.
    if (found == members.end() || !found->second.component.IsAlive()) {
        engine::Log::Warning("PoolManager: {} is not an object of this stage's pools; it is left alone",
                             component.Name());
        return;
    }
    Member& member = found->second;
    if (member.idle) {
        engine::Log::Warning("PoolManager: {} is idle already; it is kept once", component.Name());
        return;
    }
    PoolGroup& group = groupByType.at(member.type);
    // The group reads null once its object is destroyed; the pooled object then keeps its parent
    // but is still deactivated and queued.
    if (engine::Transform* disable = group.DisableGroup.Get()) {
        object->PoolTransform()->SetParent(disable);
    }
    object->PoolGameObject()->SetActive(false);
    member.idle = true;
    // Added at the back while Take reads the front, so an object rests as long as possible before
    // it is used again.
    group.AvailableList.push_back({&component, object});
}

bool PoolManager::Owns(const IPoolObject& object) const {
    // The cast is needed only to call PoolComponent for the id; nothing is changed. Idle objects
    // and those in use both count.
    const auto found = members.find(const_cast<IPoolObject&>(object).PoolComponent().InstanceId());
    return found != members.end() && found->second.component.IsAlive();
}

const PoolGroup& PoolManager::GetGroup(PoolType type) const {
    return groupByType.at(type);
}

int PoolManager::AvailableCount(PoolType type) const {
    int count = 0;
    // Dead entries stay queued until Take reaches them, so this can be less than the queue's size:
    // three entries with one destroyed count as 2.
    for (const PoolGroup::Entry& entry : groupByType.at(type).AvailableList) {
        count += entry.IsAlive() ? 1 : 0;
    }
    return count;
}

int PoolManager::CreatedCount(PoolType type) const {
    int count = 0;
    // The table is never pruned, so destroyed objects are passed over here. The count walks the
    // objects of all types.
    for (const auto& [id, member] : members) {
        count += member.type == type && member.component.IsAlive() ? 1 : 0;
    }
    return count;
}
