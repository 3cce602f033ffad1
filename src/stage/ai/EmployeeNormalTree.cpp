/*
 * Drives an employee through walking, timed work and idling. The work state measures time in the
 * employee's own progress counter: its test compares the counter with the job's required time and
 * its action adds the frame's delta. The first frame that finds the time reached lets a lower
 * state win, and the root then calls OnExit, which ends the job, resets the counter and completes
 * the job if the employee still holds it.
 */
#include "stage/ai/EmployeeNormalTree.h"

#include "engine/time/Time.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/save/Const.h"
#include "stage/ai/RootNode.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/jobs/JobState.h"

#include <memory>
#include <utility>
#include <vector>

namespace BT {

namespace {

class EmployeeMove : public BehaviorTreeState {
public:
    explicit EmployeeMove(EmployeeBase& owner) : employee(owner) {}

    SequenceNode* GetSequenceNode() override {
        return TestThenAct([this] { return employee.IsWalking() ? NodeState::Success : NodeState::Failure; },
                           [this] {
                               employee.UpdateMove(MovementSpeed());
                               return NodeState::Running;
                           });
    }
    void OnEnter() override { employee.SetAnimatorBool(Const::Animation::Move, true); }
    void OnExit() override {
        // Runs before the next state's OnEnter, so if the end action changes the job, the work
        // state starts the changed one.
        employee.RunEndMove();
        employee.SetAnimatorBool(Const::Animation::Move, false);
    }

private:
    // Cells per second. The equipment's and upgrades' share comes with the stat formulas.
    static float MovementSpeed() {
        return Dataset::ConstInfoGameData::GetValue(Dataset::ConstInfoKey::EmployeeMovementSpeedBase);
    }

    EmployeeBase& employee;
};

class EmployeeProgressJob : public BehaviorTreeState {
public:
    explicit EmployeeProgressJob(EmployeeBase& owner) : employee(owner) {}

    SequenceNode* GetSequenceNode() override {
        return TestThenAct(
            [this] {
                const JobState* job = employee.GetJobState();
                // With 1 s required and 0.4 s frames the counter reads 0.4, 0.8 and 1.2; the
                // fourth frame fails here and the state is left.
                return job != nullptr && employee.ProgressTime() < job->RequireTime() ? NodeState::Success
                                                                                      : NodeState::Failure;
            },
            [this] {
                employee.SetProgressTime(employee.ProgressTime() + engine::Time::DeltaTime());
                return NodeState::Running;
            });
    }
    void OnEnter() override {
        // The job started here is the one ended on leaving, even if the employee lets go of it meanwhile.
        started = employee.GetJobShared();
        // The walk's end action may run between the winning test and this call, so the job that
        // passed the test can be gone by now.
        if (started != nullptr) {
            started->OnStart();
        }
        employee.SetAnimatorBool(Const::Animation::Work, true);
    }
    void OnExit() override {
        // Held in a local so that the state keeps no job while the calls below run, and the job
        // stays alive until they are done.
        const std::shared_ptr<JobState> job = std::move(started);
        started.reset();
        if (job != nullptr) {
            job->OnEnd();
        }
        // Reset before CompleteJob, so that progress set from there on is not wiped.
        employee.SetProgressTime(0);
        // A job dropped or replaced meanwhile has been ended above but is not completed, nor is
        // its replacement completed in its place.
        if (job != nullptr && job == employee.GetJobShared()) {
            employee.CompleteJob();
        }
        employee.SetAnimatorBool(Const::Animation::Work, false);
    }

private:
    EmployeeBase& employee;
    std::shared_ptr<JobState> started;
};

class EmployeeIdle : public BehaviorTreeState {
public:
    explicit EmployeeIdle(EmployeeBase& owner) : employee(owner) {}

    SequenceNode* GetSequenceNode() override {
        // The root treats Success like Running, so this state wins whenever the two above fail.
        return TestThenAct([] { return NodeState::Success; }, [] { return NodeState::Success; });
    }
    void OnEnter() override { employee.SetAnimatorBool(Const::Animation::Idle, true); }
    void OnExit() override { employee.SetAnimatorBool(Const::Animation::Idle, false); }

private:
    EmployeeBase& employee;
};

} // namespace

std::unique_ptr<BehaviorTreeNode> EmployeeNormalTree::SetUp() {
    std::vector<std::unique_ptr<BehaviorTreeState>> states;
    states.push_back(std::make_unique<EmployeeMove>(employee));
    states.push_back(std::make_unique<EmployeeProgressJob>(employee));
    states.push_back(std::make_unique<EmployeeIdle>(employee));
    return std::make_unique<RootNode>(std::move(states));
}

} // namespace BT
