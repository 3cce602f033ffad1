#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/resources/PoolType.h"
#include "stage/effects/IPoolObject.h"
#include "stage/effects/PoolGroup.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {
class ObjectTemplate;
class Transform;
} // namespace engine

class AutoRelease;
class CustomerBase;

// The running stage's object pools, one per PoolType, under a "Pool Group" object below the stage: customers,
// unlock boxes and effects are taken and given back instead of being created and destroyed while the stage runs.
// Built by every stage entry and dropped with the stage; its objects die with the stage's children.
//
// An object is either in use (active, under its group's "enableGroup") or idle (inactive, under "disableGroup",
// in the group's AvailableList). The pool remembers the type of every object it created, so a release always
// returns an object to its own group, a second release of an idle object is refused (handing it out twice would
// put one customer in two places), and an object of another pool, or one destroyed meanwhile, is never taken.
class PoolManager {
public:
    // The running stage's pool; null while no stage runs.
    static PoolManager* Current();

    // Pre-warms totalChairCount customers (one per chair) and three objects of every other type.
    PoolManager(engine::Transform* root, int totalChairCount);
    ~PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The oldest idle object of the type, or a new one when none is idle: active, under the in-use group, Reset,
    // at the world position; then its component T. Null, with a log line, when the type's template is missing or
    // broken, or the object has no T (it goes back to the pool).
    template <class T> T* Get(PoolType type, engine::Vector3 position) {
        IPoolObject* taken = Take(type, position);
        if (taken == nullptr) {
            return nullptr;
        }
        T* component = taken->PoolGameObject()->GetComponent<T>();
        if (component == nullptr) {
            engine::Log::Error("PoolManager: the {} object carries no component of the asked kind",
                               engine::EnumToName(type));
            Release(taken);
        }
        return component;
    }
    template <class T> T* GetEffectBase(PoolType type, engine::Vector3 position) { return Get<T>(type, position); }
    // At the map's enter point; null, logged, without one. Templates only so that the pool needs no customer
    // header: call them without template arguments.
    template <class TCustomer = CustomerBase> TCustomer* GetNormalCustomer(const engine::Transform* enter) {
        const std::optional<engine::Vector3> position = EnterPosition(enter);
        return position ? Get<TCustomer>(PoolType::Customer, *position) : nullptr;
    }
    template <class TCustomer = CustomerBase> TCustomer* GetSpecialCustomer(const engine::Transform* enter) {
        const std::optional<engine::Vector3> position = EnterPosition(enter);
        return position ? Get<TCustomer>(PoolType::SpecialCustomer, *position) : nullptr;
    }
    AutoRelease* GetEffect(PoolType type, engine::Vector3 position);

    // Back to the idle objects of its own type: under "disableGroup", inactive, last in AvailableList. An object
    // already idle, or one this pool did not create, is left as it is with a warning.
    void Release(IPoolObject* object);
    // Whether this pool made the object (and it still lives).
    bool Owns(const IPoolObject& object) const;

    // The "Pool Group" object; null once the stage is gone.
    engine::GameObject* Root() const { return poolRoot.Get(); }
    // The group of a type (every type has one).
    const PoolGroup& GetGroup(PoolType type) const;
    // Idle objects of the type that are still alive.
    int AvailableCount(PoolType type) const;
    // Objects of the type this pool created that are still alive, idle or in use.
    int CreatedCount(PoolType type) const;

    // The object template of a type. A type without a case is a programming error: "Please Add Type {0}
    // PoolManager/GetPrefab".
    static std::shared_ptr<engine::ObjectTemplate> GetPrefab(PoolType type);

private:
    struct Member {
        PoolType type = PoolType::Customer;
        bool idle = false;
        engine::Ref<engine::Component> component;
    };

    static std::optional<engine::Vector3> EnterPosition(const engine::Transform* enter);
    IPoolObject* Take(PoolType type, engine::Vector3 position);
    IPoolObject* CreateObject(PoolType type);
    void PreWarm(PoolType type, int count);

    engine::Ref<engine::GameObject> poolRoot;
    std::map<PoolType, PoolGroup> groupByType;
    // Every object this pool created, by its pooled component's instance id.
    std::unordered_map<std::int64_t, Member> members;
};
