#pragma once

#include "stage/characters/CustomerBase.h"

namespace Dataset {
struct SpecialCustomerInfoGameData;
}

// A collected special customer ("Prefabs/Customer/SpecialCustomer"), drawn as its row's character: the row's
// characterKey is both the body's name key and the concept of its outfit. No full-head look.
class SpecialCustomer : public CustomerBase {
public:
    std::string_view TypeName() const override { return "SpecialCustomer"; }
    static const engine::FieldList<SpecialCustomer>& Fields();

    // The row's key; "001" before Init.
    std::string GetSpriteNameKey() const override;
    PoolType GetPoolType() const override { return PoolType::SpecialCustomer; }
    // Takes the row of the key and its ability; a customer re-used from the pool is re-skinned at once. An unknown
    // key is logged and changes nothing.
    void Init(const std::string& key);
    const Dataset::SpecialCustomerInfoGameData* Info() const { return info; }
    // At the exit: off the stage, so the spawn manager may send this special customer again, then back to the pool.
    void OnExit() override;

protected:
    std::unique_ptr<CharacterRenderer> CreateCharacterRenderer() override;
    // The row's ability; none before Init.
    CustomerStatManager CreateStatManager() const override;
    void Start() override;

private:
    std::string CharacterKey() const;

    const Dataset::SpecialCustomerInfoGameData* info = nullptr;
    bool started = false;
};
