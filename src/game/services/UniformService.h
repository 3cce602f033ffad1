#pragma once

#include "engine/core/Event.h"
#include "foundation/util/JobType.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Dataset {
struct UniformInfoGameData;
}

// The uniforms the player owns, in order of acquisition, and the one worn per job (cash desk, serving, making).
// The first row of the uniform table is the default uniform: owned from the first launch and worn where nothing
// else is. Stored as key lists under "Uniforms" and "EquippedUniforms" (CashDesk, Serve, Make).
class UniformService {
public:
    using Row = Dataset::UniformInfoGameData;

    UniformService() = delete;

    // Reloads the owned and worn uniforms from the store; runs on every main-scene entry.
    static void Initialize();

    static const std::vector<const Row*>& UniformList();
    // The worn uniform of CashDesk, Serve and Make; null only while the uniform table has no rows.
    static const std::map<JobType, const Row*>& UniformByType();
    // The first row's key; empty while the table has no rows.
    static std::string DefaultUniformKey();

    static bool HasUniform(std::string_view key);
    // The sprite concept of a uniform worn for a job: the row's concept, "_" and the job's name ("Chef_Serve").
    // Without a row, or with a row without a concept, the first row's concept; empty when the table has no rows.
    static std::string GetConcept(const Row* uniformInfo, JobType jobType);
    // The change callback of one job's uniform (CashDesk, Serve or Make): the employee renderers of that job
    // attach to it. Emptied by every Initialize and by ResetChangedActions.
    static engine::Event<>& OnChangedUniformByType(JobType job);
    // Every job's change callback emptied: at each stage build, the old stage's renderers listened.
    static void ResetChangedActions();
    // The price bonus of the collection: every owned uniform's increasePriceRate, summed in owned order.
    static float GetTotalIncreaseRate();
    // Adds the uniform to the owned list, stores both lists and calls the progress bus's UniformCount listeners.
    // False, after logging, for a key without a row or a uniform already owned: owning one twice would count its
    // price bonus twice.
    static bool Add(std::string_view key);
    static void Save();

    // Back to the empty state of first use (process reset). Stored values are untouched.
    static void Reset();
};
