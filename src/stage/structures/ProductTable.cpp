/*
 * Keeps a table's stock and its icon in step as units are announced, put down, promised and taken.
 * A unit lying there is recorded twice: its state in the queue of its key, and its key in
 * productKeyList, which runs over all keys in the order of putting down. AddProduct writes both
 * and GetProduct removes from both, so a change to one needs the same change to the other. The
 * back of productKeyList decides which product the icon shows.
 */
#include "stage/structures/ProductTable.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/resources/ResourceLoader.h"

#include <algorithm>

const engine::FieldList<ProductTable>& ProductTable::Fields() {
    static const engine::FieldList<ProductTable> none;
    return none;
}

engine::SpriteRenderer* ProductTable::ProductIcon() const {
    return productIcon.Get();
}

void ProductTable::Awake() {
    engine::Transform* child = GetTransform()->Find(":productIcon");
    productIcon = child != nullptr ? child->GetGameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void ProductTable::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    if (engine::SpriteRenderer* icon = productIcon.Get()) {
        icon->GetGameObject()->SetActive(false);
    }
}

void ProductTable::ShowIcon(const std::string& productKey) {
    engine::SpriteRenderer* icon = productIcon.Get();
    if (icon == nullptr) {
        return;
    }
    icon->sprite = ResourceLoader::LoadProductSprite(productKey);
    if (!icon->GetGameObject()->ActiveSelf()) {
        icon->GetGameObject()->SetActive(true);
    }
}

void ProductTable::AddWaiting(const std::string& productKey) {
    ++GetStorageData(productKey).WaitingAmount;
}

void ProductTable::AddProduct(const ProductState& product) {
    productKeyList.push_back(product.Key);
    ProductStorageData& storage = GetStorageData(product.Key);
    // A unit put down without an earlier AddWaiting leaves the count at zero instead of driving it
    // negative.
    if (storage.WaitingAmount > 0) {
        --storage.WaitingAmount;
    }
    storage.queue.push_back(product);
    ShowIcon(product.Key);
}

void ProductTable::Reserve(const std::string& productKey, int amount) {
    GetStorageData(productKey).ReserveAmount += amount;
}

void ProductTable::Release(const std::string& productKey, int amount) {
    // Looked up with find, so an unknown key makes no entry. A negative amount would raise the
    // promise, hence the early return; giving back 5 when 2 are promised ends at 0.
    const auto found = storageDataByKey.find(productKey);
    if (found == storageDataByKey.end() || amount <= 0) {
        return;
    }
    found->second.ReserveAmount = std::max(0, found->second.ReserveAmount - amount);
}

std::optional<ProductState> ProductTable::GetProduct(const std::string& productKey) {
    const auto found = storageDataByKey.find(productKey);
    const auto listed = std::find(productKeyList.begin(), productKeyList.end(), productKey);
    if (found == storageDataByKey.end() || found->second.queue.empty() || listed == productKeyList.end()) {
        engine::Log::Error("Product table {}: no {} lies there to take", uniqueIndex, productKey);
        return std::nullopt;
    }
    // Copied, as the erase shifts or destroys the last element. Only the first entry of the key
    // goes: with A, B listed, taking B leaves A and the icon turns to A, while taking A leaves B
    // on show.
    const std::string lastKey = productKeyList.back();
    productKeyList.erase(listed);
    if (productKeyList.empty()) {
        if (engine::SpriteRenderer* icon = productIcon.Get()) {
            icon->GetGameObject()->SetActive(false);
        }
    } else if (productKey == lastKey) {
        ShowIcon(productKeyList.back());
    }
    ProductStorageData& storage = found->second;
    // With 3 units lying there and 2 promised, a take leaves 2 and 1, so Amount stays 1.
    if (storage.ReserveAmount > 0) {
        --storage.ReserveAmount;
    }
    ProductState product = storage.queue.front();
    storage.queue.pop_front();
    return product;
}

std::vector<ProductState> ProductTable::GetProducts(const std::string& productKey, int amount) {
    std::vector<ProductState> products;
    for (int i = 0; i < amount; ++i) {
        std::optional<ProductState> product = GetProduct(productKey);
        if (!product) {
            break;
        }
        products.push_back(std::move(*product));
    }
    return products;
}

int ProductTable::TotalAmount() const {
    int total = 0;
    // A key with 3 units lying there, 1 promised and 2 on their way adds 2 + 2 = 4.
    for (const auto& [productKey, storage] : storageDataByKey) {
        total += storage.Amount() + storage.WaitingAmount;
    }
    return total;
}
