#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "foundation/util/JobType.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CustomerBase;
class JobState;
class ProductTable;

// The work queue between customers and employees of the running stage, owned by the stage manager. Open jobs wait
// in the order they were added; each addition tells the idle employees, specialists first. A job that cannot be
// made yet (no free crafting station, a customer still walking) waits as a getter that is retried every frame,
// newest first.
class JobController {
public:
    // A new job, or null while it cannot be made yet.
    using JobGetter = std::function<std::shared_ptr<JobState>()>;

    JobController();
    ~JobController();
    JobController(const JobController&) = delete;
    JobController& operator=(const JobController&) = delete;

    // At every stage creation: the old stage's jobs, getters and listeners go. waitingOrders keeps its entries.
    void Init();

    // Appends the job, then tells the listeners its type, then None (the generalists' turn).
    void AddJob(std::shared_ptr<JobState> job);
    // Makes the job now, or keeps the getter for the per-frame retry.
    void TryAddJob(JobGetter getter);
    // One unit of the product for the customer, made once a crafting station of its upgrade station is free. A key
    // that names no upgrade station of the map can never be made: it is logged (by the map) and not queued.
    void AddMakeProductJob(const std::string& productKey, CustomerBase* customer);
    // Taking one unit from the table to the customer, once the customer stands still waiting for it.
    void AddReceiveProductTableJob(const std::string& productKey, ProductTable* productTable, CustomerBase* customer);

    // Hands out and removes the first open job whose type lies within targetType (None: any) and whose cell is
    // reachable from employeeTile. While self-pickup customers wait, jobs of the products they want most come
    // first. Null when none qualifies.
    std::shared_ptr<JobState> Get(JobType targetType, engine::Vector2Int employeeTile);
    // Recounts the units the waiting self-pickup customers still want, per product key.
    void SetWaitingOrders(std::span<CustomerBase* const> customers);
    // The per-frame retry of the waiting getters, the newest first. A getter added meanwhile waits for the next
    // frame.
    void Update();

    engine::Event<JobType>& OnAddJob() { return onAddJob; }
    bool HasJob() const { return !availableJobList.empty(); }
    const std::vector<std::shared_ptr<JobState>>& AvailableJobList() const { return availableJobList; }
    size_t WaitingAddJobCount() const { return waitingAddJobList.size(); }
    // Product key -> units still wanted by the customers waiting at a self-pickup desk.
    const std::map<std::string, int>& WaitingOrders() const { return waitingOrders; }

private:
    std::vector<std::shared_ptr<JobState>> availableJobList;
    // Shared, so a satisfied getter is found again by identity after others were appended during the retry.
    std::vector<std::shared_ptr<JobGetter>> waitingAddJobList;
    std::map<std::string, int> waitingOrders;
    engine::Event<JobType> onAddJob;
};
