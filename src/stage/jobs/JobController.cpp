/*
 * Keeps two lists: open jobs that employees can take, and getters for jobs that cannot be made
 * yet. The Add methods for products wrap their conditions in a getter; TryAddJob asks it once at
 * once, and Update asks the refused ones again until each yields a job. Every job enters the open
 * list through AddJob, which calls the listeners synchronously, so the lists can change before it
 * returns. Get takes a job out again, in an order influenced by the counts from SetWaitingOrders.
 */
#include "stage/jobs/JobController.h"

#include "engine/core/Object.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/CustomerBase.h"
#include "stage/jobs/JobState.h"
#include "stage/jobs/MakeProductJob.h"
#include "stage/jobs/ReceiveProductTableJob.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// Null, empty or white space only.
bool IsBlank(const std::string& key) {
    // An empty key counts as blank, since all_of holds for an empty range. The unsigned char
    // parameter matters: isspace is undefined for negative char values.
    return std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

JobController::JobController() = default;
JobController::~JobController() = default;

void JobController::Init() {
    availableJobList.clear();
    waitingAddJobList.clear();
    onAddJob.Clear();
}

void JobController::AddJob(std::shared_ptr<JobState> job) {
    if (!job) {
        return;
    }
    // Read before the move below leaves job null.
    const JobType type = job->Type();
    availableJobList.push_back(std::move(job));
    // Specialists first: a generalist answers only the second call.
    onAddJob.Invoke(type);
    // Sent even if a listener of the first call already took the job, so a listener may find
    // nothing left to take.
    onAddJob.Invoke(JobType::None);
}

void JobController::TryAddJob(JobGetter getter) {
    if (!getter) {
        return;
    }
    if (std::shared_ptr<JobState> job = getter()) {
        AddJob(std::move(job));
        return;
    }
    waitingAddJobList.push_back(std::make_shared<JobGetter>(std::move(getter)));
}

void JobController::Update() {
    // Walking down from the last index keeps getters appended during the pass, which land above i,
    // out of this frame's retry.
    for (int i = static_cast<int>(waitingAddJobList.size()) - 1; i >= 0; --i) {
        // A getter or a listener can shrink the list, for example through Init, so the index is
        // checked again on each turn.
        if (i >= static_cast<int>(waitingAddJobList.size())) {
            continue;
        }
        // This copy keeps the getter alive while it runs, even if the list is cleared or
        // reallocated meanwhile.
        const std::shared_ptr<JobGetter> getter = waitingAddJobList[static_cast<size_t>(i)];
        std::shared_ptr<JobState> job = (*getter)();
        if (!job) {
            continue;
        }
        AddJob(std::move(job));
        // The index may no longer fit after AddJob has run the listeners, so the entry is looked
        // up by its pointer; after a clear it is simply not found.
        const auto found = std::find(waitingAddJobList.begin(), waitingAddJobList.end(), getter);
        if (found != waitingAddJobList.end()) {
            waitingAddJobList.erase(found);
        }
    }
}

void JobController::AddMakeProductJob(const std::string& productKey, CustomerBase* customer) {
    InGameManager* manager = InGameManager::Instance();
    StageMap* map = manager != nullptr && manager->GetStage() != nullptr ? manager->GetStage()->Map() : nullptr;
    // Looked up once: the map logs a key without a station, and a getter for it would ask again every frame.
    engine::Ref<UpgradeStation> upgradeStation = map != nullptr ? map->GetUpgradeStation(productKey) : nullptr;
    if (!upgradeStation) {
        return;
    }
    engine::Ref<CustomerBase> orderedBy = customer;
    TryAddJob([upgradeStation, orderedBy]() -> std::shared_ptr<JobState> {
        UpgradeStation* station = upgradeStation.Get();
        if (station == nullptr) {
            return nullptr;
        }
        CraftingStation* craftingStation = station->GetUseableCraftingStation();
        if (craftingStation == nullptr) {
            return nullptr;
        }
        // The station is told now, before an employee accepts, because the job holds it from its
        // creation.
        craftingStation->OnCreatedJob();
        return std::make_shared<MakeProductJob>(station, craftingStation, orderedBy.Get());
    });
}

void JobController::AddReceiveProductTableJob(const std::string& productKey, ProductTable* productTable,
                                              CustomerBase* customer) {
    engine::Ref<ProductTable> table = productTable;
    engine::Ref<CustomerBase> orderedBy = customer;
    TryAddJob([productKey, table, orderedBy]() -> std::shared_ptr<JobState> {
        CustomerBase* waiting = orderedBy.Get();
        // A customer who is gone, not waiting or still walking yields no job, which leaves the
        // getter queued for another try.
        if (waiting == nullptr || !waiting->IsWaitingEmployee() || waiting->HasPath()) {
            return nullptr;
        }
        return std::make_shared<ReceiveProductTableJob>(productKey, table.Get(), waiting);
    });
}

std::shared_ptr<JobState> JobController::Get(JobType targetType, engine::Vector2Int employeeTile) {
    if (availableJobList.empty()) {
        return nullptr;
    }
    // Indexes are sorted instead of the jobs, so the open list itself stays in the order of
    // addition.
    std::vector<size_t> candidates(availableJobList.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        candidates[i] = i;
    }
    if (!waitingOrders.empty()) {
        const auto wanted = [this](const JobState& job) {
            const auto it = waitingOrders.find(job.CustomKey());
            return it != waitingOrders.end() ? it->second : 0;
        };
        // Most wanted first, and older first among equals. With A wanted 1 and B wanted 3, the
        // open jobs A, B, A are tried as indexes 1, 0, 2. A key nobody wants counts as 0 and still
        // gets its turn.
        std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
            return wanted(*availableJobList[a]) > wanted(*availableJobList[b]);
        });
    }
    const InGameManager* manager = InGameManager::Instance();
    for (const size_t index : candidates) {
        const std::shared_ptr<JobState>& job = availableJobList[index];
        // Flag by flag: a combined type is within targetType only when each of its flags is.
        if (targetType != JobType::None && !HasAllFlags(targetType, job->Type())) {
            continue;
        }
        if (manager == nullptr || !manager->HasPath(employeeTile, job->Cell())) {
            continue;
        }
        // job refers to an element of the list, so the pointer is copied out before erase shifts
        // or destroys that element.
        std::shared_ptr<JobState> taken = job;
        availableJobList.erase(availableJobList.begin() + static_cast<std::ptrdiff_t>(index));
        return taken;
    }
    return nullptr;
}

// Builds a fresh count and then replaces the old one, so products no longer wanted disappear. Two
// customers wanting 2 and 1 of the same key give 3; an empty span clears the counts, and Get
// returns to plain order of addition.
void JobController::SetWaitingOrders(std::span<CustomerBase* const> customers) {
    std::map<std::string, int> counted;
    for (const CustomerBase* customer : customers) {
        if (customer == nullptr) {
            continue;
        }
        for (const auto& [key, order] : customer->OrderDataByKey()) {
            if (IsBlank(order.Key)) {
                continue;
            }
            counted[order.Key] += order.Amount;
        }
    }
    waitingOrders = std::move(counted);
}
