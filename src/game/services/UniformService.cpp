/*
 * Tracks the owned uniforms and the one each of three jobs wears, as pointers to rows of the
 * uniform table. Initialize builds both from two stored key lists, first the owned ones and then
 * the worn ones, using the table's first row as the default. Save turns the pointers back into
 * keys and writes both lists together. Add extends the owned list, stores it and then raises the
 * uniform-count event. The state also holds one change event per job, which loading empties but
 * keeps in place.
 */
#include "game/services/UniformService.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/data/UniformInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "game/services/ServiceState.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The jobs that wear a uniform, in the order of "EquippedUniforms".
constexpr std::array<JobType, 3> kUniformJobs{JobType::CashDesk, JobType::Serve, JobType::Make};

// The row pointers are borrowed from the uniform table, so they hold only while its rows stay
// where they are.
struct State {
    bool loaded = false;
    std::vector<const UniformService::Row*> owned;
    // Stored keys the uniform table no longer has: kept and written back, so a content fault loses no uniform.
    std::vector<std::string> ownedWithoutRow;
    std::map<JobType, const UniformService::Row*> worn;
    std::map<JobType, engine::Event<>> changedByType;
};

using Service = ServiceState<State, &UniformService::Initialize>;

[[maybe_unused]] const bool registered =
    engine::Runtime::RegisterReset("UniformService", [] { UniformService::Reset(); });

// The default is whichever row comes first, so reordering the table changes it. Null for an empty
// table, which callers have to handle.
const UniformService::Row* DefaultRow() {
    const std::vector<UniformService::Row>& rows = Dataset::UniformInfoGameData::All();
    return rows.empty() ? nullptr : &rows.front();
}

void SyncUniforms(State& state) {
    state.owned.clear();
    state.ownedWithoutRow.clear();
    const std::optional<std::vector<std::string>> stored = SaveManager::GetArray<std::string>(Const::Save::Uniforms);
    if (!stored) {
        // The default uniform is added in memory only; it reaches the store with the next Save.
        if (const UniformService::Row* row = DefaultRow()) {
            state.owned.push_back(row);
        }
        return;
    }
    // A stored empty list stays empty: the default uniform is not added back.
    for (const std::string& key : *stored) {
        if (Dataset::UniformInfoGameData::HasValue(key)) {
            state.owned.push_back(Dataset::UniformInfoGameData::Get(key));
        } else {
            engine::Log::Warning("UniformService: owned uniform '{}' is not in the uniform table; it is kept", key);
            // These keys stay out of the owned list, so they add nothing to the uniform count or
            // the increase rate.
            state.ownedWithoutRow.push_back(key);
        }
    }
}

void SyncEquippedUniforms(State& state) {
    state.worn.clear();
    // Emptied, not replaced: a listener's handle must never come to name another listener of a new callback.
    for (auto& [job, changed] : state.changedByType) {
        changed.Clear();
    }
    const std::optional<std::vector<std::string>> stored =
        SaveManager::GetArray<std::string>(Const::Save::EquippedUniforms);
    // Jobs and stored keys are matched by position. With two stored keys CashDesk and Serve take
    // them and Make falls back to the default row, so reordering kUniformJobs would hand stored
    // uniforms to the wrong jobs.
    for (std::size_t i = 0; i < kUniformJobs.size(); ++i) {
        const UniformService::Row* row = DefaultRow();
        if (stored && i < stored->size()) {
            const std::string& key = (*stored)[i];
            if (Dataset::UniformInfoGameData::HasValue(key)) {
                row = Dataset::UniformInfoGameData::Get(key);
            } else {
                engine::Log::Warning("UniformService: worn uniform '{}' is not in the uniform table; {} wears the "
                                     "default",
                                     key, engine::EnumToName(kUniformJobs[i]));
            }
        }
        // Null when the uniform table is empty; Save then writes an empty string to hold the job's
        // position.
        state.worn[kUniformJobs[i]] = row;
        // The lookup itself is the point: operator[] creates the job's event if it is missing and
        // leaves an existing one alone.
        state.changedByType[kUniformJobs[i]];
    }
}

} // namespace

// The observer gets a callback rather than a number, so each call reads the owned list as it
// stands then.
void UniformService::Initialize() {
    State& state = Service::Current();
    state.loaded = true;
    SyncUniforms(state);
    SyncEquippedUniforms(state);
    // The uniform-count triggers of the tutorial and the offers read the owned list.
    Observer::SetOwnedUniformCountSource([] { return static_cast<int>(UniformList().size()); });
}

const std::vector<const UniformService::Row*>& UniformService::UniformList() {
    return Service::Loaded().owned;
}

const std::map<JobType, const UniformService::Row*>& UniformService::UniformByType() {
    return Service::Loaded().worn;
}

std::string UniformService::DefaultUniformKey() {
    const Row* row = DefaultRow();
    return row != nullptr ? row->key : std::string();
}

// Joins the concept and the job's name: concept "A" for Serve gives "A_Serve". A null row or one
// without a concept name falls back to the default row, and the result is empty only when there is
// no default either.
std::string UniformService::GetConcept(const Row* uniformInfo, JobType jobType) {
    const Row* row = uniformInfo != nullptr && !uniformInfo->conceptName.empty() ? uniformInfo : DefaultRow();
    if (row == nullptr) {
        return {};
    }
    return row->conceptName + "_" + std::string(engine::EnumToName(jobType));
}

bool UniformService::HasUniform(std::string_view key) {
    const std::vector<const Row*>& owned = Service::Loaded().owned;
    return std::any_of(owned.begin(), owned.end(), [key](const Row* row) { return row->key == key; });
}

// Sums over all owned uniforms, worn or not: rates of 0.1 and 0.25 give 0.35.
float UniformService::GetTotalIncreaseRate() {
    float total = 0.0f;
    for (const Row* row : Service::Loaded().owned) {
        total += row->increasePriceRate;
    }
    return total;
}

// The table test comes first, so that Get below has a row to return. False covers both an unknown
// key and one owned already, and neither stores anything or raises the event.
bool UniformService::Add(std::string_view key) {
    if (!Dataset::UniformInfoGameData::HasValue(key)) {
        engine::Log::Error("UniformService: no uniform '{}' in the uniform table", key);
        return false;
    }
    if (HasUniform(key)) {
        engine::Log::Warning("UniformService: uniform '{}' is owned already", key);
        return false;
    }
    Service::Loaded().owned.push_back(Dataset::UniformInfoGameData::Get(key));
    Save();
    // Raised last, so listeners that ask for the count find the new uniform in the list and Save
    // has already run.
    Observer::InvokeEvent(ObserveType::UniformCount);
    return true;
}

void UniformService::Save() {
    const State& state = Service::Loaded();
    std::vector<std::string> owned;
    for (const Row* row : state.owned) {
        owned.push_back(row->key);
    }
    owned.insert(owned.end(), state.ownedWithoutRow.begin(), state.ownedWithoutRow.end());
    std::vector<std::string> worn;
    // Walks kUniformJobs instead of the map, because loading reads this list by position and the
    // map sorts by enum value.
    for (const JobType job : kUniformJobs) {
        const auto it = state.worn.find(job);
        worn.push_back(it != state.worn.end() && it->second != nullptr ? it->second->key : std::string());
    }
    SaveManager::SetArray(Const::Save::Uniforms, owned);
    SaveManager::SetArray(Const::Save::EquippedUniforms, worn);
}

// Gives a reference into the map, which stays valid across a new Initialize because events are
// cleared in place; Reset destroys them. A job outside kUniformJobs gets an event on first
// request.
engine::Event<>& UniformService::OnChangedUniformByType(JobType job) {
    return Service::Loaded().changedByType[job];
}

// Drops the listeners but keeps the events, so references handed out earlier can still be used to
// subscribe again.
void UniformService::ResetChangedActions() {
    for (auto& [job, changed] : Service::Loaded().changedByType) {
        changed.Clear();
    }
}

// Forgets the state without saving it. The next access through Loaded() rebuilds it from the
// store.
void UniformService::Reset() {
    State& state = Service::Current();
    state.loaded = false;
    state.owned.clear();
    state.ownedWithoutRow.clear();
    state.worn.clear();
    state.changedByType.clear();
}
