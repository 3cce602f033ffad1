#pragma once

#include "stage/ai/BehaviorTreeNode.h"

#include <memory>

namespace BT {

// What a character does, decided afresh every frame. A kind builds its nodes once in SetUp; the character calls
// Init when its object is created and Evaluate on every frame of its life.
class BehaviorTree {
public:
    virtual ~BehaviorTree() = default;

    void Init() { rootNode = SetUp(); }
    // Failure before Init, or when SetUp built nothing.
    NodeState Evaluate() { return rootNode ? rootNode->Evaluate() : NodeState::Failure; }
    BehaviorTreeNode* Root() const { return rootNode.get(); }

protected:
    virtual std::unique_ptr<BehaviorTreeNode> SetUp() = 0;

private:
    std::unique_ptr<BehaviorTreeNode> rootNode;
};

} // namespace BT
