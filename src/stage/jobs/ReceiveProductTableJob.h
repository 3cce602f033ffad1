#pragma once

#include "engine/core/Object.h"
#include "stage/jobs/JobState.h"

class ProductTable;

// Taking a customer's unit from a product table; the employee then serves it to the customer.
class ReceiveProductTableJob : public JobState {
public:
    ReceiveProductTableJob(std::string productKey, ProductTable* productTable, CustomerBase* customer);

    JobType Type() const override { return JobType::Serve; }
    bool HasLinkedJob() const override { return true; }
    std::shared_ptr<JobState> GetLinkedJob(EmployeeBase* forEmployee) override;
    void OnComplete() override;

    ProductTable* GetProductTable() const;

private:
    engine::Ref<ProductTable> productTable;
};
