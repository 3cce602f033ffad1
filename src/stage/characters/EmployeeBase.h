#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/util/JobType.h"
#include "stage/characters/CharacterBase.h"
#include "stage/jobs/ProductState.h"
#include "stage/map/EditorStructureData.h"
#include "stage/structures/IUnlockable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

class JobState;

// An employee as the layout places it: its unlock key, the jobs it specialises in (None: any job) and its spawn
// cell. It takes jobs from the stage's JobController, walks to their cells, completes them (a job of no work time
// on arrival, a timed one when its tree has worked it) and chains straight into a linked job; with nothing to do
// it goes back to its spawn cell and faces the player. It shows the product icon of a job that carries one.
//
// Its look: a name key from the constants "EMPLOYEE_CHARACTER_NUMBER_..." of its jobs, and a renderer that
// follows the player's equipment (the main employee), the uniform of its jobs, or the common outfit.
class EmployeeBase : public CharacterBase, public IUnlockable {
public:
    EmployeeBase();
    ~EmployeeBase() override;

    const std::string& Key() const override { return key; }
    const std::string& CustomKey() const { return customKey; }
    engine::Vector2Int SpawnCell() const { return spawnCell; }
    // None means any job.
    JobType ProfessionalJobType() const { return professionalJobType; }
    // The employee's object is active in the hierarchy.
    bool IsAvailable() const;

    // Copies the record; the employee's object is active exactly when no stage-upgrade row of kind
    // AddNewEmployee names its key, and an active one asks for work at once.
    virtual void Init(const EditorStructureData& data);
    // A bought stage upgrade: an unlock box stands where the employee will be, and when it has opened the
    // employee is shown and asks for work. Without a box it is shown at once.
    void Unlock() override;
    // An upgrade re-applied at stage entry shows the employee at once, which asks for work.
    void UnlockImmediate() override;

    // Builds the employee template "Prefabs/Employee/NormalEmployee" under the parent at the record's cell and
    // initialises it; null, with a log line, when the template is missing or carries no employee.
    static EmployeeBase* Create(const EditorStructureData& data, engine::Transform* parent);

    // "EMPLOYEE_CHARACTER_NUMBER_" + MAIN for "employee_main", ALL for several jobs, else the job's name in
    // capitals; the constant's value as at least three digits.
    std::string GetSpriteNameKey() const override;
    // The job kinds' names with None as "Common": the main employee's outfit without equipment.
    std::string GetDefaultConcept() const;

    // The job-added callback: an idle employee asks for a job when the added type lies within its jobs, a
    // generalist only at the second, untyped call.
    void OnAddJob(JobType jobType);
    // Takes the job (none: hides the icon): walks to its cell, and a job of no work time completes on arrival, or
    // at once when the employee already stands there.
    void TryAcceptJob(std::shared_ptr<JobState> job);
    // Completes the held job and takes its linked job, or the next job it can reach, or walks back to its spawn
    // cell.
    void CompleteJob();

    bool HasJob() const { return jobState != nullptr; }
    JobState* GetJobState() const { return jobState.get(); }
    const std::shared_ptr<JobState>& GetJobShared() const { return jobState; }
    float ProgressTime() const { return progressTime; }
    void SetProgressTime(float value) { progressTime = value; }
    const std::optional<ProductState>& GetProductState() const { return productState; }
    void ReceiveProduct(ProductState product) { productState = std::move(product); }
    // The carried product, now no longer carried.
    std::optional<ProductState> ServeProduct();

    engine::SpriteRenderer* ProductIconRenderer() const;

protected:
    std::unique_ptr<CharacterRenderer> CreateCharacterRenderer() override;
    // The icon sorts just behind a back view and just in front of any other.
    void RefreshSortingOrder(int order) override;
    // The icon moves to the facing's anchor while a job shows it.
    void RefreshDirection(Direction newDirection) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::SpriteRenderer> productIconRenderer;
    // Children 0 to 3: the icon's anchors for Left, Right, Front, Back.
    engine::Ref<engine::Transform> iconPositionGroup;

    std::string key;
    std::string customKey;
    engine::Vector2Int spawnCell;
    std::optional<ProductState> productState;
    std::map<Direction, engine::Ref<engine::Transform>> transformByDirection;
    float progressTime = 0;
    JobType professionalJobType = JobType::None;
    std::shared_ptr<JobState> jobState;

private:
    // Asks the controller for the first job it can reach and takes it (or none).
    void AskForWork();
    void RefreshProductIcon();
    void SetProductIconVisible(bool visible);
    void MoveIconToAnchor(Direction facing);

    engine::EventHandle onAddJobHandle = 0;
    bool subscribed = false;
    // Counts completions, so a completion that chained into another one leaves the walk home to the inner one.
    int completionCount = 0;
};
