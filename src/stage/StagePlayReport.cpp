/*
 * Watches the customer pool frame by frame and turns what it sees into one text line per
 * game-second. OnFrame first lets CountCustomers compare the customers now in use with those of
 * the frame before, then decides whether a line is due. The map of visits is the shared state: the
 * counting step replaces it, and the stay queries read it.
 */
#include "stage/StagePlayReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/resources/PoolType.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/CustomerBase.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/effects/PoolGroup.h"
#include "stage/effects/PoolManager.h"
#include "stage/map/StageMap.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <vector>

std::optional<std::string> StagePlayReport::OnFrame() {
    const InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr || manager->GetStage() == nullptr || manager->GetStage()->Map() == nullptr) {
        // Without a stage the visits are dropped uncounted, so customers that vanish with their
        // stage are not taken for served ones at the next entry.
        inShop.clear();
        return std::nullopt;
    }
    // Runs before the time check because departures must be looked for each frame, not just on
    // frames that print.
    CountCustomers(*manager);
    const double now = engine::Time::ScaledTime();
    // The small tolerance lets a clock at 2.9999999999 count as second 3 instead of printing it a
    // frame late.
    if (now + 1e-9 < nextSecond) {
        return std::nullopt;
    }
    // One line per frame at most: at a high time scale a frame spans several game-seconds.
    nextSecond = std::floor(now + 1e-9) + 1.0;
    // If the clock jumps from 3.4 to 7.2, this prints second 7 and the next line is due at 8;
    // seconds 4 to 6 get no line.
    return Line(*manager, std::floor(now + 1e-9), served);
}

void StagePlayReport::CountCustomers(const InGameManager& manager) {
    const PoolManager* pool = manager.GetStage()->Pool();
    const double now = engine::Time::ScaledTime();
    std::unordered_map<std::int64_t, Visit> current;
    if (pool != nullptr) {
        for (PoolType type : {PoolType::Customer, PoolType::SpecialCustomer}) {
            const engine::Transform* group = pool->GetGroup(type).EnableGroup.Get();
            for (int i = 0; group != nullptr && i < group->ChildCount(); ++i) {
                if (CustomerBase* customer = group->GetChild(i)->GetGameObject()->GetComponent<CustomerBase>()) {
                    const auto known = inShop.find(customer->InstanceId());
                    // A customer already known keeps its first entry time; a new one starts its
                    // stay at this frame's time.
                    current.emplace(customer->InstanceId(),
                                    Visit{customer, known != inShop.end() ? known->second.enteredAt : now});
                }
            }
        }
    }
    for (const auto& [id, visit] : inShop) {
        // Gone from the shop full: every unit was delivered. A customer of a stage that was left dies with it.
        if (!current.contains(id) && visit.customer.IsAlive() && visit.customer->IsFull()) {
            ++served;
        }
    }
    // Replaced only after the comparison above, which needs the previous frame's visits.
    inShop = std::move(current);
}

double StagePlayReport::LongestStay() const {
    const double now = engine::Time::ScaledTime();
    double longest = 0;
    for (const auto& [id, visit] : inShop) {
        longest = std::max(longest, now - visit.enteredAt);
    }
    return longest;
}

// Picks the earliest entry time, which is the same customer whose stay LongestStay measures.
CustomerBase* StagePlayReport::LongestStaying() const {
    const Visit* longest = nullptr;
    for (const auto& [id, visit] : inShop) {
        if (longest == nullptr || visit.enteredAt < longest->enteredAt) {
            longest = &visit;
        }
    }
    return longest != nullptr ? longest->customer.Get() : nullptr;
}

// Needs a manager with a stage and a map, which OnFrame has checked before it builds a line;
// hidden employees do not count even if they hold a job.
int StagePlayReport::BusyEmployees(const InGameManager& manager) {
    int busy = 0;
    for (const EmployeeBase* employee : manager.GetStage()->Map()->Employees()) {
        busy += employee->GetGameObject()->ActiveInHierarchy() && employee->HasJob() ? 1 : 0;
    }
    return busy;
}

int StagePlayReport::ShownEmployees(const InGameManager& manager) {
    int shown = 0;
    for (const EmployeeBase* employee : manager.GetStage()->Map()->Employees()) {
        shown += employee->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
    }
    return shown;
}

std::string StagePlayReport::Line(const InGameManager& manager, double gameSeconds, int servedCount) {
    const std::string key = manager.StageData() != nullptr ? manager.StageData()->key : std::string("-");
    return fmt::format("[{:6.0f}s] stage {} balance {:.2f} served {} busy {}/{}", gameSeconds, key,
                       manager.CoinAmount(), servedCount, BusyEmployees(manager), ShownEmployees(manager));
}
