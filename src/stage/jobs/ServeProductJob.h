#pragma once

#include "stage/jobs/JobState.h"

// Carrying the product in hand to the customer's order cell and handing it over there.
class ServeProductJob : public JobState {
public:
    ServeProductJob(std::string productKey, CustomerBase* customer);

    JobType Type() const override { return JobType::Serve; }
    bool IsOnEmployeeProductIcon() const override { return true; }
    void OnComplete() override;
};
