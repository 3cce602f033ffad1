/*
 * Runs the making of one product from acceptance to hand-over. Acceptance sets the duration, start
 * and end tell the crafting station about its worker, and completion puts the product in the
 * employee's hands. GetLinkedJob then picks the next leg, by way of a table or directly to the
 * customer, and passes on the product key and customer.
 */
#include "stage/jobs/MakeProductJob.h"

#include "foundation/util/CoordinateUtil.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/EmployeeBase.h"
#include "stage/jobs/ServeProductJob.h"
#include "stage/jobs/ServeProductTableJob.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UpgradeStation.h"

#include <algorithm>

// The time stays 0 until OnAccept sets it. Without a crafting station the cell is the default one,
// and without an upgrade station the key stays empty.
MakeProductJob::MakeProductJob(UpgradeStation* upgrade, CraftingStation* crafting, CustomerBase* customer)
    : JobState(crafting != nullptr ? crafting->EnterCell() : engine::Vector2Int{}, 0, customer),
      craftingStation(crafting), upgradeStation(upgrade) {
    if (upgrade != nullptr) {
        customKey = upgrade->ProductKey();
    }
}

UpgradeStation* MakeProductJob::GetUpgradeStation() const {
    return upgradeStation.Get();
}

CraftingStation* MakeProductJob::GetCraftingStation() const {
    return craftingStation.Get();
}

void MakeProductJob::OnAccept(EmployeeBase* acceptedBy) {
    JobState::OnAccept(acceptedBy);
    // Rolled per employee: its stats, and the immediate-make chance that can make it 0.
    if (UpgradeStation* station = upgradeStation.Get()) {
        requireTime = station->GetRequireTime(acceptedBy);
    }
}

void MakeProductJob::OnStart() {
    CraftingStation* station = craftingStation.Get();
    if (station == nullptr) {
        return;
    }
    if (EmployeeBase* worker = Employee()) {
        // The direction comes from target minus own cell: a station at (3, 2) and a worker at (3,
        // 1) give (0, 1).
        worker->SetDirection(Utils::CoordinateUtil::ToDirection(station->Cell() - worker->Cell()));
    }
    station->OnEnterEmployee();
}

// Also runs for a job whose time came out as 0, so an exit can reach the station without an entry
// before it.
void MakeProductJob::OnEnd() {
    if (CraftingStation* station = craftingStation.Get()) {
        station->OnExitEmployee();
    }
}

void MakeProductJob::OnComplete() {
    EmployeeBase* worker = Employee();
    UpgradeStation* station = upgradeStation.Get();
    if (worker != nullptr && station != nullptr) {
        worker->ReceiveProduct(station->GetProduct(worker));
    }
}

ProductTable* MakeProductJob::ChooseProductTable(EmployeeBase* forEmployee) {
    InGameManager* manager = InGameManager::Instance();
    StageMap* map = manager != nullptr && manager->GetStage() != nullptr ? manager->GetStage()->Map() : nullptr;
    if (map == nullptr || forEmployee == nullptr) {
        return nullptr;
    }
    // A local copy, so sorting leaves the map's own order alone. Amounts 2, 0, 0 are tried as
    // second, third, first table.
    std::vector<ProductTable*> tables = map->ProductTables();
    std::stable_sort(tables.begin(), tables.end(),
                     [](const ProductTable* a, const ProductTable* b) { return a->TotalAmount() < b->TotalAmount(); });
    const engine::Vector2Int from = forEmployee->Cell();
    for (ProductTable* table : tables) {
        if (manager->HasPath(from, table->ServeCell())) {
            return table;
        }
    }
    return nullptr;
}

std::shared_ptr<JobState> MakeProductJob::GetLinkedJob(EmployeeBase* forEmployee) {
    if (ProductTable* table = ChooseProductTable(forEmployee)) {
        // With true, stocking the table queues a pickup job for this customer.
        return std::make_shared<ServeProductTableJob>(customKey, table, OrderedCustomer(), true);
    }
    // Also reached when tables exist but the employee can get to none of them.
    return std::make_shared<ServeProductJob>(customKey, OrderedCustomer());
}
