#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/util/JobType.h"

#include <memory>
#include <string>

class CustomerBase;
class EmployeeBase;

// One piece of work of the running stage: where the employee must stand, how long it works there (0: the job
// completes on arrival), and what happens when the work starts, ends and completes. A job may chain into a
// follow-up job that the same employee takes at once. Jobs are shared: the controller's list holds an open one,
// the employee the one it works on, and a completion in progress keeps its own job alive while it chains.
class JobState {
public:
    JobState(engine::Vector2Int cell, float requireTime, CustomerBase* customer);
    virtual ~JobState();
    JobState(const JobState&) = delete;
    JobState& operator=(const JobState&) = delete;

    // The employee shows the product icon of CustomKey while it holds this job.
    virtual bool IsOnEmployeeProductIcon() const { return false; }
    virtual bool HasLinkedJob() const { return false; }
    virtual JobType Type() const { return JobType::None; }
    virtual std::shared_ptr<JobState> GetLinkedJob(EmployeeBase* employee);
    // Timed work begins at the cell.
    virtual void OnStart() {}
    // Timed work ends (also run before the completion of a job that takes no time).
    virtual void OnEnd() {}
    virtual void OnAccept(EmployeeBase* employee);
    virtual void OnComplete() {}

    bool IsAccepted() const;
    // OnComplete, then no employee.
    void Complete();
    // The employee lets go of the job after its completion.
    void ClearEmployee();

    EmployeeBase* Employee() const;
    engine::Vector2Int Cell() const { return cell; }
    // Null for work without a customer (self-pickup stocking), or once the customer is gone.
    CustomerBase* OrderedCustomer() const;
    float RequireTime() const { return requireTime; }
    // The product key; empty for a take-order job.
    const std::string& CustomKey() const { return customKey; }

protected:
    engine::Ref<EmployeeBase> employee;
    engine::Vector2Int cell;
    engine::Ref<CustomerBase> orderedCustomer;
    float requireTime = 0;
    std::string customKey;
};
