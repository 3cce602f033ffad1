/*
 * Runs a character's state machine on top of the tree: the first sequence that does not fail names
 * the current state, and a change of state triggers the exit and enter calls.
 */
#include "stage/ai/RootNode.h"

#include "engine/core/Log.h"

namespace BT {

// The parameter has its own name so that the loop reads the filled member, not the moved-from
// argument.
RootNode::RootNode(std::vector<std::unique_ptr<BehaviorTreeState>> givenStates) : states(std::move(givenStates)) {
    for (const std::unique_ptr<BehaviorTreeState>& state : states) {
        SequenceNode* node = state ? state->GetSequenceNode() : nullptr;
        if (node == nullptr) {
            engine::Log::Error("BehaviorTree: a state without a sequence is left out of the tree");
            continue;
        }
        stateByNode.emplace_back(node, state.get());
    }
}

SequenceNode* BehaviorTreeState::TestThenAct(std::function<NodeState()> test, std::function<NodeState()> action) {
    // Later calls ignore their arguments and return the first sequence, whose address the root
    // keeps.
    if (!sequenceNode) {
        sequenceNode = MakeSequence(std::make_unique<ActionNode>(std::move(test)),
                                    std::make_unique<ActionNode>(std::move(action)));
    }
    return sequenceNode.get();
}

NodeState RootNode::Evaluate() {
    for (const auto& [node, state] : stateByNode) {
        const NodeState result = node->Evaluate();
        if (result == NodeState::Failure) {
            continue;
        }
        if (state != lastSelectedState) {
            if (lastSelectedState != nullptr) {
                lastSelectedState->OnExit();
            }
            state->OnEnter();
            lastSelectedState = state;
        }
        return result;
    }
    // The last state stays selected without an OnExit; if it wins again next, it gets no second
    // OnEnter.
    return NodeState::Failure;
}

} // namespace BT
