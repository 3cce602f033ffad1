/*
 * Keeps a customer table's chairs, hands them their shared spot cell and shows the table once its
 * upgrade is bought. Init hides a table whose upgrade is still locked; both unlock paths end in
 * Reveal, which shows it and announces its empty chairs through the same event a leaving customer
 * raises. Chairs are held by handle and looked up anew through ChairList.
 */
#include "stage/structures/CustomerTable.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/ShopUpgradeType.h"
#include "stage/InGameManager.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/UnlockBox.h"

#include <array>

const engine::FieldList<CustomerTable>& CustomerTable::Fields() {
    static const engine::FieldList<CustomerTable> none;
    return none;
}

void CustomerTable::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    static constexpr std::array<Dataset::ShopUpgradeType, 2> unlockKinds{Dataset::ShopUpgradeType::AddNewTable,
                                                                         Dataset::ShopUpgradeType::AddNewCustomer};
    const InGameManager* manager = InGameManager::Instance();
    // Without a stage manager the table counts as unlocked and is shown.
    const bool locked = manager != nullptr && manager->IsUpgradeLocked(key, unlockKinds);
    // Straight on the object: the map builds its grid once every structure is there.
    GetGameObject()->SetActive(!locked);
}

void CustomerTable::SetChild(StructureBase* structure) {
    auto* chair = dynamic_cast<CustomerChair*>(structure);
    if (chair == nullptr) {
        engine::Log::Error("Customer table {} takes only chairs as children", uniqueIndex);
        return;
    }
    // Covers a chair added after the spot was set; SetTableSpotCell covers those added before, so
    // both orders give the same result.
    chair->SetTableSpotCell(tableSpotCell);
    chairs.emplace_back(chair);
}

void CustomerTable::SetTableSpotCell(engine::Vector2Int spotCell) {
    tableSpotCell = spotCell;
    for (CustomerChair* chair : ChairList()) {
        chair->SetTableSpotCell(spotCell);
    }
}

// Chairs whose object is gone are left out, so the list can be shorter than ChairCount, which
// counts the handles.
std::vector<CustomerChair*> CustomerTable::ChairList() const {
    std::vector<CustomerChair*> out;
    for (const auto& chair : chairs) {
        if (CustomerChair* alive = chair.Get()) {
            out.push_back(alive);
        }
    }
    return out;
}

bool CustomerTable::HasEmptyChair() const {
    return GetEmptyChair() != nullptr;
}

// Whether the table is shown is not checked here: a hidden table reports its empty chairs too.
CustomerChair* CustomerTable::GetEmptyChair() const {
    for (CustomerChair* chair : ChairList()) {
        if (chair->IsEmpty()) {
            return chair;
        }
    }
    return nullptr;
}

void CustomerTable::Reveal() {
    SetActive(true);
    InGameManager* manager = InGameManager::Instance();
    if (manager == nullptr) {
        return;
    }
    for (CustomerChair* chair : ChairList()) {
        // Tested right before each call, because a handler run for an earlier chair may have
        // changed this one.
        if (chair->IsEmpty()) {
            manager->OnChairExitCustomer().Invoke(chair);
        }
    }
}

void CustomerTable::UnlockImmediate() {
    Reveal();
}

void CustomerTable::Unlock() {
    UnlockBox* box = UnlockBox::Take(PoolType::UnlockBoxCustomerTable, GetTransform()->Position());
    engine::Ref<CustomerTable> self(this);
    const auto reveal = [self] {
        if (CustomerTable* table = self.Get()) {
            table->Reveal();
        }
    };
    if (box == nullptr) {
        // The player paid for the table: it shows up even without a box to open.
        reveal();
        return;
    }
    box->Init(FirstModelSortingOrder(), reveal);
}
