/*
 * Lends out copies of a template or a model object and takes them back for reuse. Waiting copies
 * sit inactive in the pool; those in use are in items under an integer key. Add takes from the
 * front of the pool, refilling it when it is empty, while Remove and Clear switch copies off and
 * put them at the back. A copy can be destroyed elsewhere while either container still refers to
 * it, so Take, Remove and Clear test the references.
 */
#include "ui/widgets/UIItemPool.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <utility>

namespace UI {

UIItemPool::UIItemPool(std::shared_ptr<engine::ObjectTemplate> itemTemplateToCopy, engine::Transform* parentOfCopies,
                       int copiesPerRefill)
    : itemTemplate(std::move(itemTemplateToCopy)), poolSize(copiesPerRefill), parent(parentOfCopies) {
    if (!itemTemplate) {
        engine::Log::Error("prefab is null");
    }
}

UIItemPool::UIItemPool(engine::GameObject* itemObjectToCopy, engine::Transform* parentOfCopies, int copiesPerRefill)
    : itemObject(itemObjectToCopy), poolSize(copiesPerRefill), parent(parentOfCopies) {
    if (itemObjectToCopy == nullptr) {
        engine::Log::Error("prefab is null");
    }
}

engine::GameObject* UIItemPool::MakeCopy() {
    if (itemTemplate) {
        return engine::Instantiate(*itemTemplate, parent.Get());
    }
    if (engine::GameObject* model = itemObject.Get()) {
        return engine::Instantiate(*model, parent.Get());
    }
    return nullptr;
}

// Stops at the first copy that cannot be made. If the pool is still empty after that, Take returns
// null, as it does when the pool is empty and poolSize is 0.
void UIItemPool::Refill() {
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = MakeCopy();
        if (copy == nullptr) {
            return;
        }
        copy->SetActive(false);
        pool.emplace_back(copy);
    }
}

engine::GameObject* UIItemPool::Take(bool isSetSiblingIndex) {
    // Copies destroyed with their parent meanwhile are passed over.
    while (!pool.empty() && !pool.front()) {
        pool.pop_front();
    }
    if (pool.empty() && poolSize > 0) {
        Refill();
    }
    if (pool.empty()) {
        return nullptr;
    }
    engine::GameObject* copy = pool.front().Get();
    pool.pop_front();
    copy->GetTransform()->SetParent(parent.Get(), false);
    copy->SetActive(true);
    if (isSetSiblingIndex) {
        // The copy is not in items yet, so with three in use it goes to index 3.
        copy->GetTransform()->SetSiblingIndex(static_cast<int>(items.size()));
    }
    return copy;
}

engine::GameObject* UIItemPool::Add(bool isSetSiblingIndex) {
    int key = static_cast<int>(items.size());
    // The count alone can hit a used key: after adding 0, 1 and 2 and removing 0, the count is 2
    // but key 2 is taken, so the new key is 3.
    while (items.contains(key)) {
        ++key;
    }
    return Add(key, isSetSiblingIndex);
}

engine::GameObject* UIItemPool::Add(int key, bool isSetSiblingIndex) {
    if (items.contains(key)) {
        // Dropping the old copy from the map would leave it live and shown for good.
        engine::Log::Error("UIItemPool: key {} is already in use; its item goes back to the pool", key);
        // Done before Take, so if the pool was empty the same copy comes straight back out.
        Remove(key);
    }
    engine::GameObject* copy = Take(isSetSiblingIndex);
    if (copy != nullptr) {
        items[key] = copy;
    }
    return copy;
}

int UIItemPool::IndexOf(const engine::GameObject* item) const {
    for (const auto& [key, copy] : items) {
        if (copy.Get() == item) {
            return key;
        }
    }
    // As -1 means not found, it should not be used as a key.
    return -1;
}

void UIItemPool::Remove(engine::GameObject* item) {
    Remove(IndexOf(item));
}

void UIItemPool::Remove(int key) {
    auto found = items.find(key);
    if (found == items.end()) {
        return;
    }
    // Copied out first, because erasing the entry ends the reference stored in it.
    engine::Ref<engine::GameObject> copy = found->second;
    items.erase(found);
    if (copy) {
        pool.push_back(copy);
        copy->SetActive(false);
    }
}

void UIItemPool::Clear() {
    for (auto& [key, copy] : items) {
        if (copy) {
            pool.push_back(copy);
            copy->SetActive(false);
        }
    }
    items.clear();
}

void UIItemPool::ClearWithPool() {
    for (auto& [key, copy] : items) {
        engine::GameObject::Destroy(copy.Get());
    }
    items.clear();
    pool.clear();
}

} // namespace UI
