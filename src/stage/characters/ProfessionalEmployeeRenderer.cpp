/*
 * Dresses an employee by its job flags. The constructor subscribes to the uniform event of each
 * flag the employee has, and a change runs RefreshConcepts, which comes back to GetDefaultConcept
 * for the concept. Entering the next stage removes every listener through the stored job and
 * handle pairs.
 */
#include "stage/characters/ProfessionalEmployeeRenderer.h"

#include "game/services/UniformService.h"
#include "stage/InGameManager.h"

#include <utility>

namespace {

// The order is the precedence: UniformJobOf takes the first match, so Serve with Make wears the
// Serve uniform, yet the constructor listens to both.
constexpr JobType kUniformJobs[] = {JobType::CashDesk, JobType::Serve, JobType::Make};

} // namespace

ProfessionalEmployeeRenderer::ProfessionalEmployeeRenderer(engine::Transform* rootTransform, std::string spriteNameKey,
                                                           JobType jobs)
    : EquippedCharacterRenderer(rootTransform, std::move(spriteNameKey), std::string(), true), jobType(jobs) {
    std::weak_ptr<char> token = alive;
    // Per flag: a combined job is no key of the uniform callbacks.
    for (const JobType job : kUniformJobs) {
        if (!HasAllFlags(jobType, job)) {
            continue;
        }
        const engine::EventHandle handle = UniformService::OnChangedUniformByType(job).Add([this, token] {
            if (!token.expired()) {
                RefreshConcepts();
            }
        });
        uniformHandles.emplace_back(job, handle);
    }
    manager = InGameManager::Instance();
    if (InGameManager* running = manager.Get()) {
        nextStageHandle = running->OnChangeNextStage().Add([this, token] {
            if (!token.expired()) {
                RemoveListeners();
            }
        });
    }
}

void ProfessionalEmployeeRenderer::RemoveListeners() {
    for (const auto& [job, handle] : uniformHandles) {
        UniformService::OnChangedUniformByType(job).Remove(handle);
    }
    // Emptied so that a second call has no uniform handle left to remove.
    uniformHandles.clear();
    if (InGameManager* running = manager.Get()) {
        running->OnChangeNextStage().Remove(nextStageHandle);
    }
}

JobType ProfessionalEmployeeRenderer::UniformJobOf(JobType jobs) {
    for (const JobType job : kUniformJobs) {
        if (HasAllFlags(jobs, job)) {
            return job;
        }
    }
    return JobType::None;
}

std::string ProfessionalEmployeeRenderer::GetDefaultConcept(RenderPart part) const {
    (void)part;
    const JobType job = UniformJobOf(jobType);
    if (job == JobType::None) {
        // No uniform job means an empty concept, and overlays draw nothing for that.
        return {};
    }
    const auto& worn = UniformService::UniformByType();
    const auto it = worn.find(job);
    // With nothing worn for the job, null goes in and GetConcept picks the concept from the job
    // alone.
    return UniformService::GetConcept(it != worn.end() ? it->second : nullptr, job);
}
