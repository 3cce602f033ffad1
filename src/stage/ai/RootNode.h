#pragma once

#include "stage/ai/BehaviorTreeNode.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace BT {

// One prioritised state of a character (walking, waiting, working...). Its sequence is built once and kept.
class BehaviorTreeState {
public:
    virtual ~BehaviorTreeState() = default;
    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual SequenceNode* GetSequenceNode() = 0;

protected:
    // The usual two-node state: a test node, then the action; built on the first call and kept.
    SequenceNode* TestThenAct(std::function<NodeState()> test, std::function<NodeState()> action);

    // Kinds keep their sequence here so GetSequenceNode builds it only on the first call.
    std::unique_ptr<SequenceNode> sequenceNode;
};

// Picks, each frame, the first state whose sequence succeeds or runs. The winner's actions run before the old
// state's OnExit and the new state's OnEnter, so a walk's first step comes before the walk state's OnEnter.
class RootNode : public BehaviorTreeNode {
public:
    // States in priority order; the root owns them.
    explicit RootNode(std::vector<std::unique_ptr<BehaviorTreeState>> states);

    NodeState Evaluate() override;

    BehaviorTreeState* LastSelectedState() const { return lastSelectedState; }
    // The sequence nodes with their states, in priority order.
    const std::vector<std::pair<SequenceNode*, BehaviorTreeState*>>& StateByNode() const { return stateByNode; }

private:
    std::vector<std::unique_ptr<BehaviorTreeState>> states;
    std::vector<std::pair<SequenceNode*, BehaviorTreeState*>> stateByNode;
    BehaviorTreeState* lastSelectedState = nullptr;
};

} // namespace BT
