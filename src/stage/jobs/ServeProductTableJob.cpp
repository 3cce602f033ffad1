/*
 * Moves a made unit from the employee's hands onto a table and, if asked, queues the pickup that
 * brings it to its customer. The table hears of the unit twice: as waiting at construction, as a
 * product on arrival.
 */
#include "stage/jobs/ServeProductTableJob.h"

#include "engine/core/Log.h"
#include "stage/InGameManager.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/ProductState.h"
#include "stage/structures/ProductTable.h"

#include <optional>
#include <utility>

ServeProductTableJob::ServeProductTableJob(std::string productKey, ProductTable* table, CustomerBase* customer,
                                           bool makeReceiveJob)
    : JobState(table != nullptr ? table->ServeCell() : engine::Vector2Int{}, 0, customer),
      shouldMakeReceiveJob(makeReceiveJob), productTable(table) {
    customKey = std::move(productKey);
    if (table != nullptr) {
        // Announced on creation, while the unit is still being carried, so creating this job
        // already changes the table.
        table->AddWaiting(customKey);
    }
}

void ServeProductTableJob::OnComplete() {
    EmployeeBase* worker = Employee();
    ProductTable* table = productTable.Get();
    if (worker == nullptr || table == nullptr) {
        return;
    }
    std::optional<ProductState> product = worker->ServeProduct();
    if (!product) {
        engine::Log::Error("Stocking {}: employee {} carries nothing", customKey, worker->Key());
        return;
    }
    // Must come before the pickup is queued: that call may create the job at once and alert
    // employees, who need the unit on the table.
    table->AddProduct(std::move(*product));
    if (shouldMakeReceiveJob) {
        if (InGameManager* manager = InGameManager::Instance()) {
            manager->GetJobController().AddReceiveProductTableJob(customKey, table, OrderedCustomer());
        }
    }
}

ProductTable* ServeProductTableJob::GetProductTable() const {
    return productTable.Get();
}
