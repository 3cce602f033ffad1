#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace BT {

enum class NodeState { Failure = 0, Success = 1, Running = 2 };

// One node of a behaviour tree: evaluated every frame its tree is.
class BehaviorTreeNode {
public:
    virtual ~BehaviorTreeNode() = default;
    virtual NodeState Evaluate() = 0;
};

// What a character does this frame; an empty function fails rather than throwing mid-frame.
class ActionNode : public BehaviorTreeNode {
public:
    explicit ActionNode(std::function<NodeState()> action) : onEvaluate(std::move(action)) {}
    NodeState Evaluate() override { return onEvaluate ? onEvaluate() : NodeState::Failure; }

    std::function<NodeState()> onEvaluate;
};

class ConditionNode : public BehaviorTreeNode {
public:
    explicit ConditionNode(std::function<bool()> test) : predicate(std::move(test)) {}
    NodeState Evaluate() override { return predicate && predicate() ? NodeState::Success : NodeState::Failure; }

    std::function<bool()> predicate;
};

// Children in order; the first that fails or is still running answers for the sequence.
class SequenceNode : public BehaviorTreeNode {
public:
    SequenceNode() = default;
    explicit SequenceNode(std::vector<std::unique_ptr<BehaviorTreeNode>> nodes) : children(std::move(nodes)) {}
    NodeState Evaluate() override;

    std::vector<std::unique_ptr<BehaviorTreeNode>> children;
};

// Children in order; the first that succeeds or is still running answers for the selector.
class SelectorNode : public BehaviorTreeNode {
public:
    SelectorNode() = default;
    explicit SelectorNode(std::vector<std::unique_ptr<BehaviorTreeNode>> nodes) : children(std::move(nodes)) {}
    NodeState Evaluate() override;

    std::vector<std::unique_ptr<BehaviorTreeNode>> children;
};

// Builds a sequence from a list of nodes without spelling out the vector.
template <typename... Nodes> std::unique_ptr<SequenceNode> MakeSequence(std::unique_ptr<Nodes>... nodes) {
    auto sequence = std::make_unique<SequenceNode>();
    (sequence->children.push_back(std::move(nodes)), ...);
    return sequence;
}

} // namespace BT
