/*
 * Takes one unit of the key from a table into the employee's hands, then chains into serving it to
 * the same customer. It takes no time of its own, so it completes on arrival.
 */
#include "stage/jobs/ReceiveProductTableJob.h"

#include "engine/core/Log.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/jobs/ProductState.h"
#include "stage/jobs/ServeProductJob.h"
#include "stage/structures/ProductTable.h"

#include <utility>

ReceiveProductTableJob::ReceiveProductTableJob(std::string productKey, ProductTable* table, CustomerBase* customer)
    : JobState(table != nullptr ? table->ReceiveCell() : engine::Vector2Int{}, 0, customer), productTable(table) {
    customKey = std::move(productKey);
}

std::shared_ptr<JobState> ReceiveProductTableJob::GetLinkedJob(EmployeeBase* forEmployee) {
    (void)forEmployee;
    // Returned whether or not the pickup succeeded; with empty hands, the serving job logs an
    // error and delivers nothing.
    return std::make_shared<ServeProductJob>(customKey, OrderedCustomer());
}

void ReceiveProductTableJob::OnComplete() {
    EmployeeBase* worker = Employee();
    ProductTable* table = productTable.Get();
    if (worker == nullptr || table == nullptr) {
        return;
    }
    // The table may hold no unit of this key; the employee then receives nothing.
    if (std::optional<ProductState> product = table->GetProduct(customKey)) {
        worker->ReceiveProduct(std::move(*product));
    } else {
        engine::Log::Error("Picking up {}: the product table holds none", customKey);
    }
}

ProductTable* ReceiveProductTableJob::GetProductTable() const {
    return productTable.Get();
}
