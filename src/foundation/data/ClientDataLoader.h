#pragma once

#include "engine/assets/Reflection.h"
#include "foundation/data/OrvelContractResolver.h"
#include "foundation/data/TableLoadError.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Table {

// Reads a table file: the rows are the first JSON array of the text, which may be the whole file or sit inside a
// wrapping object. Nothing after that array is read, so trailing notes in a file cannot fail its load.
class ClientDataLoader {
public:
    static constexpr std::string_view Folder = "Tables/json/";

    static std::string ResourcePath(std::string_view fileName) { return std::string(Folder) + std::string(fileName); }

    // The rows of "Tables/json/" + fileName; empty when the text holds no array. Throws TableLoadError naming the
    // file and the place (line and column, or row and member) of a missing file, malformed JSON or a bad value.
    template <engine::Reflected T> static std::vector<T> Load(const std::string& fileName) {
        const std::string path = ResourcePath(fileName);
        return ReadAll<T>(ReadRows(path), path);
    }

    // The rows of a table text as Load reads them from a file, with `source` naming it in every fault.
    template <engine::Reflected T> static std::vector<T> Parse(std::string_view text, const std::string& source) {
        return ReadAll<T>(FirstArray(text, source), source);
    }

    // The first JSON array of `text` (an empty array when there is none). Throws TableLoadError starting with
    // `source` when the JSON up to the end of that array is malformed.
    static nlohmann::json FirstArray(std::string_view text, std::string_view source);

private:
    template <engine::Reflected T> static std::vector<T> ReadAll(const nlohmann::json& rows, const std::string& path) {
        const engine::ReadOptions options = OrvelContractResolver::Options();
        std::vector<T> result;
        result.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            T row{};
            std::string error;
            if (!engine::ReadFields(rows[i], row, options, &error)) {
                throw TableLoadError(RowError(path, i, rows[i], error));
            }
            result.push_back(std::move(row));
        }
        return result;
    }

    static nlohmann::json ReadRows(const std::string& path);
    static std::string RowError(const std::string& path, std::size_t index, const nlohmann::json& row,
                                const std::string& error);
};

} // namespace Table
