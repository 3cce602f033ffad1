#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <deque>
#include <map>
#include <memory>

namespace engine {
class ObjectTemplate;
class Transform;
} // namespace engine

namespace UI {

// Copies of a list item for a screen's rows: a row taken with Add is a live copy under the parent, kept in Items
// under its key; Remove and Clear send copies back to the queue, inactive, for the next Add. The queue is refilled
// poolSize copies at a time.
//
// Screens use it as Clear() followed by one Add() per row, so keys run 0, 1, 2... in sibling order.
class UIItemPool {
public:
    // The item is an object template, or an object of the screen (often an inactive child kept as the model).
    UIItemPool(std::shared_ptr<engine::ObjectTemplate> itemTemplate, engine::Transform* parent, int poolSize);
    UIItemPool(engine::GameObject* itemObject, engine::Transform* parent, int poolSize);

    // A live copy under the next free key: the number of live items, or the first free key above it when a
    // removal left that one taken.
    engine::GameObject* Add(bool isSetSiblingIndex = true);
    // A live copy under `key`. A key already in use gives its copy back to the queue first, with an error line.
    engine::GameObject* Add(int key, bool isSetSiblingIndex = true);
    // The copy's component T (added when the copy has none); the sibling index is always set.
    template <class T> T* Add() { return ComponentOf<T>(Add(true)); }
    template <class T> T* Add(int key) { return ComponentOf<T>(Add(key, true)); }

    void Remove(engine::GameObject* item);
    void Remove(int key);
    // The first key whose copy is `item`, or -1.
    int IndexOf(const engine::GameObject* item) const;
    // Every live copy back to the queue.
    void Clear();
    // Every live copy destroyed; the queue emptied (queued copies stay, inactive, under the parent).
    void ClearWithPool();

    const std::map<int, engine::Ref<engine::GameObject>>& Items() const { return items; }
    size_t PooledCount() const { return pool.size(); }

private:
    template <class T> static T* ComponentOf(engine::GameObject* copy) {
        if (copy == nullptr) {
            return nullptr;
        }
        if (T* existing = copy->GetComponent<T>()) {
            return existing;
        }
        return copy->AddComponent<T>();
    }

    engine::GameObject* Take(bool isSetSiblingIndex);
    engine::GameObject* MakeCopy();
    void Refill();

    std::shared_ptr<engine::ObjectTemplate> itemTemplate;
    engine::Ref<engine::GameObject> itemObject;
    int poolSize = 0;
    engine::Ref<engine::Transform> parent;
    std::deque<engine::Ref<engine::GameObject>> pool;
    std::map<int, engine::Ref<engine::GameObject>> items;
};

} // namespace UI
