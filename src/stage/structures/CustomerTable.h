#pragma once

#include "stage/structures/IUnlockable.h"
#include "stage/structures/StructureBase.h"

#include <vector>

class CustomerChair;

// A customer table with its chairs and the order spot they share. A table named by a stage-upgrade row starts
// hidden; the bought upgrade shows it.
class CustomerTable : public StructureBase, public IUnlockable {
public:
    std::string_view TypeName() const override { return "CustomerTable"; }
    static const engine::FieldList<CustomerTable>& Fields();

    // The stage-upgrade key that unlocks the table.
    const std::string& Key() const override { return key; }
    void Init(const EditorStructureData& structureData) override;
    void SetChild(StructureBase* structure) override;

    engine::Vector2Int TableSpotCell() const { return tableSpotCell; }
    // Also given to every chair already there, so the order of the records in the file does not matter.
    void SetTableSpotCell(engine::Vector2Int spotCell);
    std::vector<CustomerChair*> ChairList() const;
    int ChairCount() const { return static_cast<int>(chairs.size()); }
    bool HasEmptyChair() const;
    // The first empty chair in list order, or null.
    CustomerChair* GetEmptyChair() const;

    // A bought upgrade: an unlock box stands there and the table shows up when it is opened.
    void Unlock() override;
    // Shows the table at once (a stage upgrade re-applied at stage entry).
    void UnlockImmediate() override;

private:
    // Shown: its empty chairs are told about as freed ones, so a queue head waiting for a chair takes one now
    // rather than at the next customer's leaving.
    void Reveal();

    engine::Vector2Int tableSpotCell;
    std::vector<engine::Ref<CustomerChair>> chairs;
};
