#pragma once

#include "engine/core/Event.h"
#include "stage/map/JobType.h"

#include <map>
#include <string>

// The work queue between customers and employees of the running stage, owned by the stage manager. Here it is
// the part the stage life cycle drives: the job-added callback that employees listen to, dropped at every stage
// creation, and the units the waiting self-pickup customers still want. The jobs themselves come with the job
// kinds.
class JobController {
public:
    engine::Event<JobType>& OnAddJob() { return onAddJob; }
    // Product key -> units still wanted by the customers waiting at a self-pickup desk.
    const std::map<std::string, int>& WaitingOrders() const { return waitingOrders; }

    // At every stage creation: the old stage's employees listened; waitingOrders keeps its entries.
    void Init();

private:
    engine::Event<JobType> onAddJob;
    std::map<std::string, int> waitingOrders;
};
