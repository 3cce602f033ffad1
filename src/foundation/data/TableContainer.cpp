#include "foundation/data/TableContainer.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/ShopManagementItemInfoGameData.h"
#include "foundation/data/ShopUpgradeInfoGameData.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/UniformInfoGameData.h"

#include <exception>
#include <fmt/format.h>
#include <stdexcept>

namespace Table {
namespace {

// An entry whose rows come with their own tables: the file name holds its place in the order.
TableContainer::ClientDataFile Pending(std::string fileName) {
    return {std::move(fileName), {}, {}, {}, {}};
}

// Loads in order up to the first fault, which it logs and returns; empty when every table loaded.
std::string FirstFault(std::span<const TableContainer::ClientDataFile> files) {
    for (const TableContainer::ClientDataFile& file : files) {
        if (file.rowClass.empty()) {
            continue;
        }
        try {
            if (!file.load) {
                throw std::logic_error("Can't find " + file.rowClass + "::LoadData(string).");
            }
            file.load(file.fileName);
        } catch (const std::exception& error) {
            std::string fault = fmt::format("\"{}\": {}", file.fileName, error.what());
            engine::Log::Error("Table loading stopped at {}", fault);
            return fault;
        }
        engine::Log::Info("{} table is loaded.", file.rowClass);
    }
    return {};
}

} // namespace

TableContainer& TableContainer::This() {
    static TableContainer instance;
    return instance;
}

namespace {
// Each run loads its own tables, from its own content folder.
const bool registered = engine::Runtime::RegisterReset("TableContainer", [] { TableContainer::This().Unload(); });
} // namespace

bool TableContainer::IsInitialized() {
    return isInitialized;
}

const std::vector<TableContainer::ClientDataFile>& TableContainer::ClientDataFiles() {
    using namespace Dataset;
    static const std::vector<ClientDataFile> files{
        Entry<CurrencyInfoGameData>("currencyInfo"),
        Entry<ShopManagementItemInfoGameData>("shopManagementItemInfo"),
        Entry<ItemInfoGameData>("itemInfo"),
        Entry<ProductInfoGameData>("productInfo"),
        Entry<ChapterInfoGameData>("chapterInfo"),
        Entry<StageInfoGameData>("stageInfo"),
        Entry<ShopUpgradeInfoGameData>("shopUpgradeInfo"),
        Entry<ConstInfoGameData>("constInfo"),
        Pending("storeInfo"),           // store rows come with the store tables
        Pending("rewardPoolGroupInfo"), // reward-pool rows come with the store tables
        Entry<AbilityInfoGameData>("abilityInfo"),
        Entry<GradeGroupInfoGameData>("gradeGroupInfo"),
        Entry<EquipmentInfoGameData>("equipmentInfo"),
        Entry<SpecialCustomerInfoGameData>("specialCustomerInfo"),
        Pending("customWeightPoolInfo"), // weight-pool rows come with the wandering-store tables
        Pending("wanderingStoreInfo"),   // wandering-store rows come with their own table
        Pending("attendanceInfo"),       // attendance rows come with the event tables
        Pending("inviteFriendInfo"),     // invite rows come with their own table
        Pending("tutorialInfo"),         // tutorial rows come with the tutorial tables
        Pending("ariseInfo"),            // arise-offer rows come with the event tables
        Entry<UniformInfoGameData>("uniformInfo"),
        Pending("eventInfo"), // event rows come with the event tables
    };
    return files;
}

bool TableContainer::Initialize() {
    if (isInitialized) {
        return true;
    }
    fault = FirstFault(ClientDataFiles());
    if (!fault.empty()) {
        return false;
    }
    isInitialized = true;
    return true;
}

bool TableContainer::Load(std::span<const ClientDataFile> files) {
    return FirstFault(files).empty();
}

void TableContainer::Unload() {
    for (const ClientDataFile& file : ClientDataFiles()) {
        if (file.unload) {
            file.unload();
        }
    }
    isInitialized = false;
    fault.clear();
}

} // namespace Table
