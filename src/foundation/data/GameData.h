#pragma once

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "foundation/data/DataHolder.h"
#include "foundation/data/ShortTypeName.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Table {

// Base of every row class X: X is the type of one row and, through these statics, the table of all its rows.
// X provides `std::string GetKey() const`, the row's id text; a row takes it, with its "key" member, from KeyedRow,
// and the shared "nameKey" and "descriptionKey" members from NamedRow and DescribedRow.
//
// Row pointers handed out stay valid for the life of the process: a replaced table is kept aside rather than freed,
// so a reload (tests, a restarted context) cannot leave a caller holding a dangling row.
template <class T> class GameData {
public:
    using IdGetter = typename DataHolder<T>::IdGetter;

    // Loads "Tables/json/" + fileName, ids from GetKey(). Throws TableLoadError; the loaded table is then unchanged.
    static void LoadData(const std::string& fileName) {
        LoadData(fileName, [](const T& row) { return row.GetKey(); });
    }
    static void LoadData(const std::string& fileName, const IdGetter& idGetter) {
        Replace(DataHolder<T>::Create(fileName, idGetter));
    }
    static void LoadData(std::vector<T> rows) {
        LoadData(std::move(rows), [](const T& row) { return row.GetKey(); });
    }
    static void LoadData(std::vector<T> rows, const IdGetter& idGetter) {
        Replace(DataHolder<T>::Create(std::move(rows), idGetter));
    }

    // Back to "not loaded"; rows handed out before stay valid.
    static void Unload() { Replace(nullptr); }

    static bool IsLoaded() { return data != nullptr; }

    // The stored rows in file order, not a copy; empty while the table is not loaded.
    static const std::vector<T>& All() {
        static const std::vector<T> none;
        return data ? data->All() : none;
    }

    // Null, with an error line, when the table is empty.
    static const T* Last() {
        const std::vector<T>& rows = All();
        if (rows.empty()) {
            engine::Log::Error("{} table is empty: it has no last row.", TableName());
            return nullptr;
        }
        return &rows.back();
    }

    // Null, with the error line "<id> is not exist in <file> table.", when no row has this id.
    static const T* Get(std::string_view id) {
        const T* row = data ? (*data)[id] : nullptr;
        if (row == nullptr) {
            engine::Log::Error("{} is not exist in {} table.", id, TableName());
        }
        return row;
    }

    // Integer ids are looked up by their decimal text; no log line when absent.
    static const T* Get(std::int32_t id) { return data ? (*data)[id] : nullptr; }
    static const T* Get(std::int64_t id) { return data ? (*data)[id] : nullptr; }

    static bool HasValue(std::string_view id) { return data && (*data)[id] != nullptr; }

    // Null while the table is not loaded.
    static const DataHolder<T>* GetDataHolder() { return data.get(); }

private:
    // The file name, or the row class for a table built in memory or not loaded.
    static std::string TableName() { return data && !data->Filename().empty() ? data->Filename() : ShortTypeName<T>(); }

    static void Replace(std::shared_ptr<const DataHolder<T>> holder) {
        // On the first load, so a table that was never loaded costs nothing; the next run loads its own.
        static const bool registered =
            engine::Runtime::RegisterReset("Table " + engine::TypeName<T>(), [] { Replace(nullptr); });
        (void)registered;
        if (data) {
            retired.push_back(std::move(data));
        }
        data = std::move(holder);
    }

    static inline std::shared_ptr<const DataHolder<T>> data;
    static inline std::vector<std::shared_ptr<const DataHolder<T>>> retired;
};

} // namespace Table
