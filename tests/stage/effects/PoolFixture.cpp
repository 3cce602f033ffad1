/*
 * Lays a set of template files over a content copy, loads the main scene on it, and then finds the
 * running stage's pool by way of the in-game manager and its stage. The two lookups give null when
 * a link of that chain is absent, so they can be called before a stage runs.
 */
#include "stage/effects/PoolFixture.h"

#include "engine/core/EnumTraits.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"

#include <map>

namespace stage_testing {

std::string PoolFixture::StandInTemplate(const std::string& name, PoolType type) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "AutoRelease", "poolType": ")" +
           std::string(engine::EnumToName(type)) + R"("}]})";
}

void PoolFixture::StartStage(const Files& overrides) {
    std::map<std::string, std::string> files{
        {"Prefabs/Customer/NormalCustomer.json", StandInTemplate("NormalCustomer", PoolType::Customer)},
        {"Prefabs/Customer/SpecialCustomer.json", StandInTemplate("SpecialCustomer", PoolType::SpecialCustomer)},
    };
    for (PoolType type :
         {PoolType::UnlockBoxEmployee, PoolType::UnlockBoxCustomerTable, PoolType::UnlockBoxCraftingStation}) {
        const std::string name(engine::EnumToName(type));
        files["Prefabs/UnlockBox/" + name + ".json"] = StandInTemplate(name, type);
    }
    for (const auto& [path, text] : overrides) {
        files[path] = text;
    }
    // The copy must be in place before the scene loads, as loading already fills the stage's pool
    // from these templates.
    UseContentCopyWith(Files(files.begin(), files.end()));
    LoadMain();
    ASSERT_NE(StagePool(), nullptr);
}

Stage* PoolFixture::RunningStage() {
    InGameManager* manager = InGameManager::Instance();
    return manager != nullptr ? manager->GetStage() : nullptr;
}

PoolManager* PoolFixture::StagePool() {
    Stage* stage = RunningStage();
    return stage != nullptr ? stage->Pool() : nullptr;
}

} // namespace stage_testing
