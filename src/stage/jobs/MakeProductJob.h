#pragma once

#include "engine/core/Object.h"
#include "stage/jobs/JobState.h"

class CraftingStation;
class ProductTable;
class UpgradeStation;

// Making one unit of a station's product at a crafting station, which the job holds from its creation to the end
// of its work. The make time is rolled when an employee accepts it (it may come out 0: the product is ready on
// arrival). The made product then goes to the least-filled reachable product table, or, on a map without one,
// straight to the customer.
class MakeProductJob : public JobState {
public:
    MakeProductJob(UpgradeStation* upgradeStation, CraftingStation* craftingStation, CustomerBase* customer);

    JobType Type() const override { return JobType::Make; }
    bool HasLinkedJob() const override { return true; }
    std::shared_ptr<JobState> GetLinkedJob(EmployeeBase* forEmployee) override;
    void OnAccept(EmployeeBase* acceptedBy) override;
    void OnStart() override;
    void OnEnd() override;
    void OnComplete() override;

    UpgradeStation* GetUpgradeStation() const;
    CraftingStation* GetCraftingStation() const;

protected:
    // The product table a made unit goes to: the least filled (ties in map order) whose serve cell the employee
    // can reach; null when the map has none or none is reachable.
    static ProductTable* ChooseProductTable(EmployeeBase* forEmployee);

    engine::Ref<CraftingStation> craftingStation;
    engine::Ref<UpgradeStation> upgradeStation;
};
