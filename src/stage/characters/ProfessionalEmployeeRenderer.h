#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/util/JobType.h"
#include "stage/characters/EquippedCharacterRenderer.h"

#include <memory>
#include <string>
#include <vector>

class InGameManager;

// An employee dressed in the uniform worn for its job: every overlay takes the uniform's concept
// (UniformService::GetConcept), and a change of that job's uniform re-dresses it at once. An employee of several
// jobs wears the uniform of its first job in value order (CashDesk, Serve, Make) and listens to each of its jobs.
// It stops listening when the next stage is entered.
class ProfessionalEmployeeRenderer : public EquippedCharacterRenderer {
public:
    ProfessionalEmployeeRenderer(engine::Transform* root, std::string nameKey, JobType jobType);

    std::string GetDefaultConcept(RenderPart part) const override;
    JobType GetJobType() const { return jobType; }

    // The single job whose uniform a set of jobs wears; None when the set has no job.
    static JobType UniformJobOf(JobType jobs);

private:
    void RemoveListeners();

    JobType jobType;
    std::shared_ptr<char> alive = std::make_shared<char>();
    std::vector<std::pair<JobType, engine::EventHandle>> uniformHandles;
    engine::EventHandle nextStageHandle = 0;
    engine::Ref<InGameManager> manager;
};
