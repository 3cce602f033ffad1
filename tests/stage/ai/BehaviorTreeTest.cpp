/*
 * Drives behavior tree nodes with scripted results and checks which node decides, how many
 * children were asked, and in what order a state's action, exit and enter run. Small counting
 * nodes cover sequences and selectors alone, while a two-state tree covers the root, which takes
 * the first state whose sequence does not fail. The scripted states write to one vector owned by
 * the test, which must therefore outlive them. Tests need Init before they touch the tree's state
 * pointers; after that they change a state's fields and evaluate again, clearing the log between
 * frames.
 */
#include "stage/ai/BehaviorTree.h"

#include "stage/ai/RootNode.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using BT::NodeState;

// A state whose condition and action the test sets per frame; every call lands in one shared log so the order of
// actions, exits and enters within a frame is visible.
class ScriptedState : public BT::BehaviorTreeState {
public:
    ScriptedState(std::string stateName, std::vector<std::string>& sharedLog)
        : name(std::move(stateName)), log(sharedLog) {}

    void OnEnter() override { log.push_back(name + ".enter"); }
    void OnExit() override { log.push_back(name + ".exit"); }
    // Builds the sequence on the first call and hands out the same pointer afterwards, the state
    // keeping ownership. The condition comes first, so while it is Failure the sequence stops
    // there and no "act" entry is logged. Both lambdas read the members through this, so a test
    // can change a result between frames without rebuilding, and the state must stay at its
    // address.
    BT::SequenceNode* GetSequenceNode() override {
        ++builds;
        if (!sequenceNode) {
            sequenceNode = BT::MakeSequence(std::make_unique<BT::ActionNode>([this] { return condition; }),
                                            std::make_unique<BT::ActionNode>([this] {
                                                log.push_back(name + ".act");
                                                return action;
                                            }));
        }
        return sequenceNode.get();
    }

    std::string name;
    std::vector<std::string>& log;
    NodeState condition = NodeState::Failure;
    NodeState action = NodeState::Running;
    // Counts requests for the sequence, not constructions, so 1 after Init means it was asked for
    // just once.
    int builds = 0;
};

class TwoStateTree : public BT::BehaviorTree {
public:
    explicit TwoStateTree(std::vector<std::string>& sharedLog) : log(sharedLog) {}
    ScriptedState* walk = nullptr;
    ScriptedState* idle = nullptr;

protected:
    std::unique_ptr<BT::BehaviorTreeNode> SetUp() override {
        auto walkState = std::make_unique<ScriptedState>("walk", log);
        auto idleState = std::make_unique<ScriptedState>("idle", log);
        // Taken before the moves below empty the unique_ptrs; the objects themselves stay put, so
        // these remain valid while the tree holds the states.
        walk = walkState.get();
        idle = idleState.get();
        std::vector<std::unique_ptr<BT::BehaviorTreeState>> states;
        // Order is priority: walk goes in first, so it wins when both conditions hold.
        states.push_back(std::move(walkState));
        states.push_back(std::move(idleState));
        return std::make_unique<BT::RootNode>(std::move(states));
    }

private:
    std::vector<std::string>& log;
};

// The counter is held by reference and rises per evaluation, so a child that was skipped shows as
// a missing count.
std::unique_ptr<BT::BehaviorTreeNode> Fixed(NodeState state, int& calls) {
    return std::make_unique<BT::ActionNode>([state, &calls] {
        ++calls;
        return state;
    });
}

TEST(BehaviorTreeTest, SequenceAndSelectorStopAtTheFirstDecidingChild) {
    struct Case {
        std::vector<NodeState> children;
        NodeState sequence;
        int sequenceCalls;
        NodeState selector;
        int selectorCalls;
    };
    const NodeState F = NodeState::Failure, S = NodeState::Success, R = NodeState::Running;
    // For {S, R, F} the sequence passes S and stops at R after 2 calls, while the selector takes S
    // after 1. With no children the sequence gives Success and the selector Failure, both at 0
    // calls.
    const std::vector<Case> cases = {
        {{}, S, 0, F, 0},        {{S, S, S}, S, 3, S, 1}, {{S, F, S}, F, 2, S, 1}, {{S, R, F}, R, 2, S, 1},
        {{F, F, R}, F, 1, R, 3}, {{F, F, F}, F, 1, F, 3}, {{F, S, R}, F, 1, S, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        int sequenceCalls = 0;
        int selectorCalls = 0;
        BT::SequenceNode sequence;
        BT::SelectorNode selector;
        for (NodeState child : cases[i].children) {
            sequence.children.push_back(Fixed(child, sequenceCalls));
            selector.children.push_back(Fixed(child, selectorCalls));
        }
        EXPECT_EQ(sequence.Evaluate(), cases[i].sequence) << "case " << i;
        EXPECT_EQ(sequenceCalls, cases[i].sequenceCalls) << "case " << i;
        EXPECT_EQ(selector.Evaluate(), cases[i].selector) << "case " << i;
        EXPECT_EQ(selectorCalls, cases[i].selectorCalls) << "case " << i;
    }
}

TEST(BehaviorTreeTest, ConditionAndEmptyNodesAnswerWithoutThrowing) {
    bool flag = true;
    BT::ConditionNode condition([&flag] { return flag; });
    EXPECT_EQ(condition.Evaluate(), NodeState::Success);
    flag = false;
    EXPECT_EQ(condition.Evaluate(), NodeState::Failure);
    EXPECT_EQ(BT::ConditionNode(nullptr).Evaluate(), NodeState::Failure);
    EXPECT_EQ(BT::ActionNode(nullptr).Evaluate(), NodeState::Failure);
}

TEST(BehaviorTreeTest, TheWinnersActionsRunBeforeTheOldStateExitsAndTheNewOneEnters) {
    std::vector<std::string> log;
    TwoStateTree tree(log);
    EXPECT_EQ(tree.Evaluate(), NodeState::Failure) << "a tree not yet set up decides nothing";
    tree.Init();
    EXPECT_EQ(tree.walk->builds, 1) << "each state's sequence is built with the root";

    tree.idle->condition = NodeState::Success;
    tree.idle->action = NodeState::Running;
    EXPECT_EQ(tree.Evaluate(), NodeState::Running);
    EXPECT_EQ(log, (std::vector<std::string>{"idle.act", "idle.enter"}));

    log.clear();
    EXPECT_EQ(tree.Evaluate(), NodeState::Running);
    EXPECT_EQ(log, (std::vector<std::string>{"idle.act"})) << "staying in a state neither exits nor enters it";

    log.clear();
    // Idle's condition is still Success here, so walk wins by its place in the list alone.
    tree.walk->condition = NodeState::Success;
    EXPECT_EQ(tree.Evaluate(), NodeState::Running);
    EXPECT_EQ(log, (std::vector<std::string>{"walk.act", "idle.exit", "walk.enter"}))
        << "the first walking step comes before the walk state's OnEnter";

    log.clear();
    // Walk now stops at its condition, so no walk.act is logged before the choice falls to idle.
    tree.walk->condition = NodeState::Failure;
    tree.idle->action = NodeState::Success;
    EXPECT_EQ(tree.Evaluate(), NodeState::Success) << "the winner's own result is the tree's";
    EXPECT_EQ(log, (std::vector<std::string>{"idle.act", "walk.exit", "idle.enter"}));
}

TEST(BehaviorTreeTest, WhenEveryStateFailsTheLastOneIsKeptWithoutItsExit) {
    std::vector<std::string> log;
    TwoStateTree tree(log);
    tree.Init();
    tree.walk->condition = NodeState::Success;
    tree.Evaluate();
    auto* root = static_cast<BT::RootNode*>(tree.Root());
    ASSERT_EQ(root->LastSelectedState(), tree.walk);

    log.clear();
    // Idle's condition was Failure from the start, so with walk switched off neither state can
    // win.
    tree.walk->condition = NodeState::Failure;
    EXPECT_EQ(tree.Evaluate(), NodeState::Failure);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->LastSelectedState(), tree.walk);

    tree.walk->condition = NodeState::Success;
    log.clear();
    tree.Evaluate();
    EXPECT_EQ(log, (std::vector<std::string>{"walk.act"})) << "coming back to the kept state does not enter it again";
}

TEST(BehaviorTreeTest, AStateWithoutASequenceIsLeftOutAndTheRestStillRun) {
    class Empty : public BT::BehaviorTreeState {
    public:
        BT::SequenceNode* GetSequenceNode() override { return nullptr; }
    };
    std::vector<std::string> log;
    auto idle = std::make_unique<ScriptedState>("idle", log);
    idle->condition = NodeState::Success;
    std::vector<std::unique_ptr<BT::BehaviorTreeState>> states;
    // Neither the state with a null sequence nor the null entry gets a map entry, leaving idle as
    // the single one.
    states.push_back(std::make_unique<Empty>());
    states.push_back(nullptr);
    states.push_back(std::move(idle));
    BT::RootNode root(std::move(states));
    EXPECT_EQ(root.StateByNode().size(), 1u);
    EXPECT_EQ(root.Evaluate(), NodeState::Running);
    EXPECT_EQ(log, (std::vector<std::string>{"idle.act", "idle.enter"}));
}

} // namespace
