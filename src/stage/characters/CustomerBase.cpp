#include "stage/characters/CustomerBase.h"

#include "engine/core/Log.h"
#include "foundation/util/Observer.h"
#include "stage/InGameManager.h"
#include "stage/jobs/ProductState.h"

#include <algorithm>

void CustomerBase::ReceiveProducts(std::span<const ProductState> products) {
    double sum = 0;
    for (const ProductState& product : products) {
        const auto order = orderDataByKey.find(product.Key);
        if (order == orderDataByKey.end() || order->second.Amount <= 0) {
            engine::Log::Error("Customer {}: received {} it did not order", Name(), product.Key);
        } else {
            ProductOrderData& data = order->second;
            --data.Amount;
            data.OnChangeAmount.Invoke(data.Amount);
        }
        sum += product.Price;
    }
    Observer::IncreaseValue(ObserveType::ReceiveProductCount);
    if (InGameManager* manager = InGameManager::Instance()) {
        manager->IncreaseCoin(sum);
    }
    const bool allDelivered = std::all_of(orderDataByKey.begin(), orderDataByKey.end(),
                                          [](const auto& entry) { return entry.second.IsComplete(); });
    if (allDelivered) {
        isWaitingEmployee = false;
        orderDataByKey.clear();
    }
}
