/*
 * Evaluates the composite nodes of a behaviour tree: each call starts again from the first child,
 * remembering no running one, and an empty sequence answers Success, an empty selector Failure.
 */
#include "stage/ai/BehaviorTreeNode.h"

namespace BT {

NodeState SequenceNode::Evaluate() {
    for (const std::unique_ptr<BehaviorTreeNode>& child : children) {
        const NodeState state = child->Evaluate();
        if (state != NodeState::Success) {
            return state;
        }
    }
    return NodeState::Success;
}

NodeState SelectorNode::Evaluate() {
    for (const std::unique_ptr<BehaviorTreeNode>& child : children) {
        const NodeState state = child->Evaluate();
        if (state != NodeState::Failure) {
            return state;
        }
    }
    return NodeState::Failure;
}

} // namespace BT
