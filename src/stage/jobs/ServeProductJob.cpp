/*
 * Completes a delivery on arrival: the product leaves the employee's hands and goes to the
 * customer, with the price it already carries.
 */
#include "stage/jobs/ServeProductJob.h"

#include "engine/core/Log.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/jobs/ProductState.h"

#include <optional>
#include <utility>

ServeProductJob::ServeProductJob(std::string productKey, CustomerBase* customer)
    : JobState(customer != nullptr ? customer->OrderProductCell() : engine::Vector2Int{}, 0, customer) {
    customKey = std::move(productKey);
}

void ServeProductJob::OnComplete() {
    EmployeeBase* worker = Employee();
    if (worker == nullptr) {
        return;
    }
    // Taken from the employee before the customer is checked, so a unit for a vanished customer is
    // dropped instead of staying in hand.
    std::optional<ProductState> product = worker->ServeProduct();
    if (!product) {
        engine::Log::Error("Serving {}: employee {} carries nothing", customKey, worker->Key());
        return;
    }
    CustomerBase* customer = OrderedCustomer();
    if (customer == nullptr) {
        engine::Log::Warning("Serving {}: the customer is gone; the unit is dropped", customKey);
        return;
    }
    // ReceiveProducts takes a sequence, so the single unit is wrapped in an array of one.
    const ProductState delivered[] = {std::move(*product)};
    customer->ReceiveProducts(delivered);
}
