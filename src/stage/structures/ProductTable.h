#pragma once

#include "stage/jobs/ProductState.h"
#include "stage/structures/StructureBase.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
}

// A shelf where made products wait: employees put them down at the serve cell and take them at the receive cell.
// Per product it keeps the units lying there (oldest first), those promised to someone and those on their way;
// the icon shows the product most recently put down that is still there. Contents live only as long as the stage.
class ProductTable : public StructureBase {
public:
    // The units of one product key.
    struct ProductStorageData {
        std::deque<ProductState> queue;
        int ReserveAmount = 0;
        int WaitingAmount = 0;

        // Free units: lying there and promised to nobody.
        int Amount() const { return static_cast<int>(queue.size()) - ReserveAmount; }
        int AmountIncludedWaiting() const { return Amount() + WaitingAmount; }
    };

    std::string_view TypeName() const override { return "ProductTable"; }
    static const engine::FieldList<ProductTable>& Fields();

    void Init(const EditorStructureData& structureData) override;

    engine::Vector2Int ServeCell() const { return serveCell; }
    engine::Vector2Int ReceiveCell() const { return receiveCell; }
    void SetServeCell(engine::Vector2Int value) { serveCell = value; }
    void SetReceiveCell(engine::Vector2Int value) { receiveCell = value; }

    // A job to carry one unit here was created.
    void AddWaiting(const std::string& productKey);
    // A carried unit is put down.
    void AddProduct(const ProductState& product);
    // Promises units to a customer (self-pickup).
    void Reserve(const std::string& productKey, int amount);
    // Gives promised units back: they are free again. Never below zero promised.
    void Release(const std::string& productKey, int amount);
    // Takes the oldest unit of the key, releasing one promised unit. None, with an error line and nothing
    // changed, when no unit of the key lies there.
    std::optional<ProductState> GetProduct(const std::string& productKey);
    // amount successive GetProduct results; stops early (with the error line) when the units run out.
    std::vector<ProductState> GetProducts(const std::string& productKey, int amount);

    // Free units and units on their way, over all keys: how full the table will be.
    int TotalAmount() const;
    bool HasProduct() const { return !productKeyList.empty(); }
    const std::vector<std::string>& ProductKeyList() const { return productKeyList; }
    // The storage of the key, made on first use.
    ProductStorageData& GetStorageData(const std::string& productKey) { return storageDataByKey[productKey]; }
    const std::map<std::string, ProductStorageData>& StorageDataByKey() const { return storageDataByKey; }
    engine::SpriteRenderer* ProductIcon() const;

protected:
    void Awake() override;

private:
    void ShowIcon(const std::string& productKey);

    engine::Ref<engine::SpriteRenderer> productIcon;
    std::vector<std::string> productKeyList;
    engine::Vector2Int serveCell;
    engine::Vector2Int receiveCell;
    std::map<std::string, ProductStorageData> storageDataByKey;
};
