#pragma once

#include "engine/core/Object.h"
#include "stage/jobs/JobState.h"

class ProductTable;

// Carrying the product in hand to a product table and putting it down. The unit counts as on its way to the
// table from the job's creation. For a customer's order, putting it down asks for the pick-up job that takes it
// on to the customer.
class ServeProductTableJob : public JobState {
public:
    ServeProductTableJob(std::string productKey, ProductTable* productTable, CustomerBase* customer,
                         bool shouldMakeReceiveJob);

    JobType Type() const override { return JobType::Serve; }
    bool IsOnEmployeeProductIcon() const override { return true; }
    void OnComplete() override;

    ProductTable* GetProductTable() const;
    bool ShouldMakeReceiveJob() const { return shouldMakeReceiveJob; }

private:
    bool shouldMakeReceiveJob = false;
    engine::Ref<ProductTable> productTable;
};
