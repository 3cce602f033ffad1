/*
 * Sends a cashier to the customer's order cell for a fixed time and, when that time starts, sets
 * the customer ordering and turns the cashier to face them.
 */
#include "stage/jobs/ReceiveOrderJob.h"

#include "foundation/data/ConstInfoGameData.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/EmployeeBase.h"

namespace {

// Lets the constructor take a null customer, since the base needs the cell before the body runs.
engine::Vector2Int OrderCellOf(const CustomerBase* customer) {
    return customer != nullptr ? customer->OrderProductCell() : engine::Vector2Int{};
}

} // namespace

ReceiveOrderJob::ReceiveOrderJob(CustomerBase* customer)
    : JobState(OrderCellOf(customer), Dataset::ConstInfoGameData::GetValue("CUSTOMER_ORDER_TIME_BASE"), customer) {}

void ReceiveOrderJob::OnStart() {
    CustomerBase* customer = OrderedCustomer();
    if (customer == nullptr) {
        return;
    }
    customer->StartOrder();
    if (EmployeeBase* worker = Employee()) {
        worker->SetDirection(Utils::CoordinateUtil::ToDirection(customer->Cell() - worker->Cell()));
    }
}
