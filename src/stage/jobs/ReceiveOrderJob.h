#pragma once

#include "stage/jobs/JobState.h"

// Taking a customer's order at its order cell, for the constants value "CUSTOMER_ORDER_TIME_BASE" (read when the
// job is made). Its start lets the customer's ordering begin, so cashier and customer work side by side.
class ReceiveOrderJob : public JobState {
public:
    explicit ReceiveOrderJob(CustomerBase* customer);

    JobType Type() const override { return JobType::CashDesk; }
    void OnStart() override;
};
