#pragma once

#include "stage/ai/BehaviorTree.h"

class EmployeeBase;

namespace BT {

// An employee's day, in priority order: walk while a path has cells left (leaving the walk runs its end action);
// work a timed job at its cell until its time is reached (entering starts the job, leaving ends and completes
// it); otherwise idle. A job of no work time never wins the work state: it completes when the walk ends.
class EmployeeNormalTree : public BehaviorTree {
public:
    explicit EmployeeNormalTree(EmployeeBase& owner) : employee(owner) {}

protected:
    std::unique_ptr<BehaviorTreeNode> SetUp() override;

private:
    EmployeeBase& employee;
};

} // namespace BT
