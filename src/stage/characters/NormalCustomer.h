#pragma once

#include "stage/characters/CustomerBase.h"

// The everyday customer ("Prefabs/Customer/NormalCustomer"): it looks like one of the running stage's customer
// numbers, drawn once when its object starts, with full-head variants for eating.
class NormalCustomer : public CustomerBase {
public:
    std::string_view TypeName() const override { return "NormalCustomer"; }
    static const engine::FieldList<NormalCustomer>& Fields();

    std::string GetSpriteNameKey() const override { return spriteNameKey; }

    PoolType GetPoolType() const override { return PoolType::Customer; }

protected:
    void Start() override;

private:
    std::string spriteNameKey = "001";
};
