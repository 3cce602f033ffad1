// The game-data table loader on any text: every row class reads it as its own file would be read. A bad table may
// only end in TableLoadError (the start-up then names the table); any other exception, a crash or a sanitizer
// report is a fault.

#include "foundation/data/AbilityInfoGameData.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/ClientDataLoader.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/CurrencyInfoGameData.h"
#include "foundation/data/DataHolder.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/data/ItemInfoGameData.h"
#include "foundation/data/ProductInfoGameData.h"
#include "foundation/data/ShopManagementItemInfoGameData.h"
#include "foundation/data/ShopUpgradeInfoGameData.h"
#include "foundation/data/ShortTypeName.h"
#include "foundation/data/SpecialCustomerInfoGameData.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/data/TableLoadError.h"
#include "foundation/data/UniformInfoGameData.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

template <class... Rows> struct RowClasses {
    static std::vector<std::string> Names() { return {Table::ShortTypeName<Rows>()...}; }

    static void LoadAll(std::string_view text) { (Load<Rows>(text), ...); }

    template <class T> static void Load(std::string_view text) {
        const std::string source = Table::ShortTypeName<T>();
        try {
            std::vector<T> rows = Table::ClientDataLoader::Parse<T>(text, source);
            // The id index is what a loaded table answers lookups from; a duplicate id is one more TableLoadError.
            auto holder = Table::DataHolder<T>::Create(std::move(rows), [](const T& row) { return row.GetKey(); });
            for (const T& row : holder->All()) {
                fuzz_support::Check((*holder)[row.GetKey()] != nullptr, "a loaded row is not found by its own id");
            }
        } catch (const Table::TableLoadError&) {
            // The one way a bad table may end.
        } catch (const std::exception& error) {
            fuzz_support::Fail(source + " let through " + error.what());
        }
    }
};

using AllRows =
    RowClasses<Dataset::CurrencyInfoGameData, Dataset::ShopManagementItemInfoGameData, Dataset::ItemInfoGameData,
               Dataset::ProductInfoGameData, Dataset::ChapterInfoGameData, Dataset::StageInfoGameData,
               Dataset::ShopUpgradeInfoGameData, Dataset::ConstInfoGameData, Dataset::AbilityInfoGameData,
               Dataset::GradeGroupInfoGameData, Dataset::EquipmentInfoGameData, Dataset::SpecialCustomerInfoGameData,
               Dataset::UniformInfoGameData>;

// A row class the start-up loads but this target does not know would go unfuzzed without a word.
void CheckEveryRowClassIsHere() {
    std::vector<std::string> loaded;
    for (const Table::TableContainer::ClientDataFile& file : Table::TableContainer::ClientDataFiles()) {
        if (!file.rowClass.empty()) {
            loaded.push_back(file.rowClass);
        }
    }
    std::vector<std::string> fuzzed = AllRows::Names();
    std::sort(loaded.begin(), loaded.end());
    std::sort(fuzzed.begin(), fuzzed.end());
    fuzz_support::Check(loaded == fuzzed, "the row classes here differ from those TableContainer loads");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CheckEveryRowClassIsHere();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AllRows::LoadAll(fuzz_support::AsText(data, size));
    return 0;
}
