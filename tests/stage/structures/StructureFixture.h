#pragma once

#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/map/StageMap.h"
#include "stage/structures/StructureLinks.h"
#include "stage/structures/UpgradeStation.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace stage_testing {

// The main scene on the shipped content, entered on the first stage (or a saved one), with helpers to reach its
// structures and to change a stage row before entering.
class StructureFixture : public testing_support::GameFixture {
protected:
    static constexpr const char* kStage = "STAGE001001";

    InGameManager* Enter(const std::string& stageKey = kStage) {
        SaveManager::SetString(Const::Save::LastCompletedStageKey, stageKey);
        LoadMain();
        InGameManager* manager = InGameManager::Instance();
        EXPECT_NE(manager, nullptr);
        return manager;
    }
    static StageMap* Map() {
        InGameManager* manager = InGameManager::Instance();
        return manager != nullptr && manager->GetStage() != nullptr ? manager->GetStage()->Map() : nullptr;
    }
    static UpgradeStation* Station(const std::string& productKey) {
        StageMap* map = Map();
        return map != nullptr ? map->GetUpgradeStation(productKey) : nullptr;
    }
    static void SaveLevel(const std::string& productKey, int level, const std::string& stageKey = kStage) {
        SaveManager::SetInt(Const::Save::InGame::GetProductLevelKey(stageKey, productKey), level);
    }
    static int SavedLevel(const std::string& productKey, const std::string& stageKey = kStage) {
        return SaveManager::GetInt(Const::Save::InGame::GetProductLevelKey(stageKey, productKey), -1);
    }

    // A content copy whose stage table has the first stage row changed by edit (the row as JSON).
    void UseFirstStageRow(const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(std::filesystem::path(TINDLEBY_CONTENT_DIR) / "Tables/json/stageInfo.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json table = nlohmann::json::parse(text.str());
        nlohmann::json& rows =
            table.is_array() ? table : *std::find_if(table.begin(), table.end(), [](auto& v) { return v.is_array(); });
        edit(rows[0]);
        UseContentCopyWith({{"Tables/json/stageInfo.json", table.dump()}});
    }
};

} // namespace stage_testing
