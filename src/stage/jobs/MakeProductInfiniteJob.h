#pragma once

#include "stage/jobs/MakeProductJob.h"

// The endless make job of a self-pickup stage, one per unlocked crafting station, without a customer: each made
// unit is stocked on a product table for the customers to pick up, and the job puts its own successor in the
// list, so every such station always has exactly one, open or in work.
class MakeProductInfiniteJob : public MakeProductJob {
public:
    MakeProductInfiniteJob(UpgradeStation* upgradeStation, CraftingStation* craftingStation);

    std::shared_ptr<JobState> GetLinkedJob(EmployeeBase* forEmployee) override;
};
