#pragma once

#include "engine/assets/FieldListFwd.h"
#include "foundation/save/SaveManager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SnapshotKeySource;

// The cloud copy of the save: a fixed, ordered list of keys gathered into three lists by kind. Its text is the
// compact JSON utility form, {"integerDataList":[{"key":..,"value":..},..],"floatDataList":[..],
// "stringDataList":[..]}, as UTF-16LE without a byte-order mark, in standard Base64.
//
// The text comes back from the game server, so a restore trusts nothing in it: it writes only keys of the
// snapshot's own key families, each of the kind the snapshot gives that family.
class SaveManager::ServerSaveData {
public:
    std::vector<SaveData<std::int32_t>> integerDataList;
    std::vector<SaveData<float>> floatDataList;
    std::vector<SaveData<std::string>> stringDataList;

    static const engine::FieldList<ServerSaveData>& Fields();

    // Empties the lists, then adds every key of the snapshot that the store holds, in the snapshot's order.
    void Save(const SnapshotKeySource& source);

    // Each appends the store's value under the key when the store holds it. A float that is not finite has no
    // JSON form and would make the whole snapshot unreadable, so it is left out (logged).
    void AddInt(const std::string& key);
    void AddFloat(const std::string& key);
    void AddString(const std::string& key);

    std::string ToJson() const;
    std::string ToBase64() const;
    // Decodes and parses; none, after logging, for a text that is not a snapshot. Keys are not checked here.
    static std::optional<ServerSaveData> FromBase64(std::string_view text);

    // Drops, with a warning each, entries whose keys belong to no key family of the snapshot (a stale table row,
    // or a key the snapshot never carries). False, after logging, when an entry names a key of a family in the
    // wrong list: no snapshot of ours writes that, so the text has been tampered with or damaged.
    bool Validate(const SnapshotKeySource& source);

    // Validates a copy and, only if it passes, writes the ints, then the floats, then the texts, in list order
    // (a key listed twice ends with its later value), then flushes once so that the restore reaches the disk
    // whole or not at all. False when validation fails (nothing written) or the flush fails.
    bool Load(const SnapshotKeySource& source) const;

private:
    enum class Kind : std::uint8_t { Int = 1, Float = 2, Text = 4 };
    // Which set of keys to walk: the snapshot of the running state, or every key a snapshot may carry.
    enum class Scope { Snapshot, Restore };

    static void ForEachKey(const SnapshotKeySource& source, Scope scope,
                           const std::function<void(Kind, const std::string&)>& visit);
};
