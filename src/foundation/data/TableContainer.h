#pragma once

#include "foundation/data/ShortTypeName.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Table {

// The 22 game-data tables and their load order. The root context calls This().Initialize() once at start-up.
//
// Failures: every loader fault (a missing file, malformed JSON, a bad value, a duplicate id, a row class without a
// loader) is thrown inside the loaders and caught here. Initialize then logs one error line naming the table and
// the fault, answers false and leaves IsInitialized() false; the tables before the faulty one stay loaded, the
// later ones are not loaded. The caller keeps the player's state untouched and reports the failure.
class TableContainer {
public:
    struct ClientDataFile {
        std::string fileName;
        // Empty for an entry whose row class is not part of the game yet: it is passed over.
        std::string rowClass;
        // Empty when the row class has no LoadData(string).
        std::function<void(const std::string&)> load;
        std::function<void()> unload;
        // Rows now held by the table; empty for an entry passed over.
        std::function<size_t()> rowCount;
    };

    // An entry for row class T, bound to T::LoadData(fileName) when T has one.
    template <class T> static ClientDataFile Entry(std::string fileName) {
        ClientDataFile file{std::move(fileName), ShortTypeName<T>(), {}, {}, {}};
        if constexpr (requires(const std::string& name) { T::LoadData(name); }) {
            file.load = [](const std::string& name) { T::LoadData(name); };
        }
        if constexpr (requires { T::Unload(); }) {
            file.unload = [] { T::Unload(); };
        }
        if constexpr (requires { T::All().size(); }) {
            file.rowCount = [] { return T::All().size(); };
        }
        return file;
    }

    static TableContainer& This();
    static bool IsInitialized();
    static const std::vector<ClientDataFile>& ClientDataFiles();

    // Loads every table in order and answers true; later calls do nothing and answer true. False after a fault,
    // as described above; a later call tries again from the first table.
    bool Initialize();

    // Loads the given tables in order: true, or false after logging the fault. Does not touch IsInitialized.
    static bool Load(std::span<const ClientDataFile> files);

    // What stopped the last Initialize, as the log line gives it ("productInfo": the loader's message); empty
    // when it loaded, so a host can end the run naming the table.
    const std::string& Fault() const { return fault; }

    // Empties every table and clears IsInitialized and Fault, so the next Initialize loads again (tests; a content
    // reload). Rows handed out before stay valid.
    void Unload();

private:
    TableContainer() = default;
    static inline bool isInitialized = false;
    std::string fault;
};

} // namespace Table
