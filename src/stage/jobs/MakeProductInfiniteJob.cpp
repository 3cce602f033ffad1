/*
 * Chains a finished unit into two jobs: a new make job for the same stations, put in the open
 * list, and a stocking job returned to the employee. Only the second depends on a product table
 * being found.
 */
#include "stage/jobs/MakeProductInfiniteJob.h"

#include "engine/core/Log.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/jobs/JobController.h"
#include "stage/jobs/ServeProductTableJob.h"
#include "stage/map/StageMap.h"
#include "stage/structures/ProductTable.h"

#include <algorithm>

MakeProductInfiniteJob::MakeProductInfiniteJob(UpgradeStation* upgrade, CraftingStation* crafting)
    : MakeProductJob(upgrade, crafting, nullptr) {}

std::shared_ptr<JobState> MakeProductInfiniteJob::GetLinkedJob(EmployeeBase* forEmployee) {
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return nullptr;
    }
    // Queued before the table is chosen, so the station keeps producing even if this unit is
    // dropped below. AddJob tells the listeners at once, so another employee may take the
    // successor before this method returns.
    manager->GetJobController().AddJob(
        std::make_shared<MakeProductInfiniteJob>(GetUpgradeStation(), GetCraftingStation()));
    ProductTable* table = ChooseProductTable(forEmployee);
    if (table == nullptr) {
        // Self-pickup layouts give every station a reachable table; failing that, the least-filled one still
        // takes the unit (a walk that cannot get there ends where it stands), so the product is not lost.
        std::vector<ProductTable*> tables = manager->GetStage() != nullptr && manager->GetStage()->Map() != nullptr
                                                ? manager->GetStage()->Map()->ProductTables()
                                                : std::vector<ProductTable*>{};
        if (tables.empty()) {
            engine::Log::Warning("Stocking {}: the map has no product table; the unit is dropped", customKey);
            return nullptr;
        }
        // Takes the first of equals: amounts 3, 1, 1 choose the second table.
        table = *std::min_element(tables.begin(), tables.end(), [](const ProductTable* a, const ProductTable* b) {
            return a->TotalAmount() < b->TotalAmount();
        });
        engine::Log::Warning("Stocking {}: no product table is reachable; the unit goes to the least-filled one",
                             customKey);
    }
    // No customer ordered this unit, so false keeps the stocking from queuing a pickup job.
    return std::make_shared<ServeProductTableJob>(customKey, table, nullptr, false);
}
