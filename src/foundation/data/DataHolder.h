#pragma once

#include "foundation/data/ClientDataLoader.h"
#include "foundation/data/ShortTypeName.h"
#include "foundation/data/TableLoadError.h"

#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Table {

// The rows of one table in file order, with a hash index by id text. Immutable once built.
template <class T> class DataHolder {
public:
    using IdGetter = std::function<std::string(const T&)>;

    // Both throw TableLoadError on a duplicate id (and, from a file, on any fault of the file).
    static std::shared_ptr<DataHolder> Create(std::vector<T> rows, const IdGetter& idGetter) {
        auto holder = std::make_shared<DataHolder>();
        holder->Set(std::move(rows), idGetter);
        return holder;
    }

    static std::shared_ptr<DataHolder> Create(const std::string& fileName, const IdGetter& idGetter) {
        auto holder = Create(ClientDataLoader::Load<T>(fileName), idGetter);
        holder->filename = fileName;
        return holder;
    }

    // On a duplicate id the holder keeps what it held before.
    void Set(std::vector<T> rows, const IdGetter& idGetter) {
        std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index;
        index.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string id = idGetter(rows[i]);
            if (index.contains(id)) {
                throw TableLoadError(fmt::format("Data id {} in type {} duplicated!", id, ShortTypeName<T>()));
            }
            index.emplace(std::move(id), i);
        }
        all = std::move(rows);
        dictionary = std::move(index);
    }

    // Empty for a table built from rows in memory.
    const std::string& Filename() const { return filename; }
    const std::vector<T>& All() const { return all; }

    // Null when absent, without a log line.
    const T* operator[](std::string_view id) const {
        const auto found = dictionary.find(id);
        return found == dictionary.end() ? nullptr : &all[found->second];
    }
    const T* operator[](std::int32_t id) const { return (*this)[std::string_view(std::to_string(id))]; }
    const T* operator[](std::int64_t id) const { return (*this)[std::string_view(std::to_string(id))]; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    std::string filename;
    std::vector<T> all;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> dictionary;
};

} // namespace Table
