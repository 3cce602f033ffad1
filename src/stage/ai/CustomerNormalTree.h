#pragma once

#include "stage/ai/BehaviorTree.h"

class CustomerBase;

namespace BT {

// A customer's visit, in priority order: walk while a path has cells left (leaving the walk runs its end action);
// wait while an employee is to come; order while the cashier takes the order (the ordering wait); eat once served
// on a self-pickup stage (the eating wait, with full sprites from 70 % of it); otherwise idle.
class CustomerNormalTree : public BehaviorTree {
public:
    explicit CustomerNormalTree(CustomerBase& owner) : customer(owner) {}

protected:
    std::unique_ptr<BehaviorTreeNode> SetUp() override;

private:
    CustomerBase& customer;
};

} // namespace BT
