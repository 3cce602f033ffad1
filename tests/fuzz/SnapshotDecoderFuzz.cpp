// The cloud-snapshot decoder on any text the game server could hand back: Base64, then UTF-16LE, then the snapshot
// JSON, then the key check. It never writes; it refuses or gives a snapshot, and a snapshot it gives must encode
// and decode again to the same entries, or a restore and the next upload would disagree.

#include "foundation/save/SaveManager.h"
#include "foundation/save/ServerSaveData.h"
#include "foundation/save/SnapshotKeySource.h"
#include "fuzz/FuzzSupport.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Snapshot = SaveManager::ServerSaveData;

// One row of every table family the snapshot knows, so the key check has all of them to walk.
SnapshotKeySource Source() {
    SnapshotKeySource source;
    source.runningStageKey = "STAGE001002";
    source.stages = {{"STAGE001001", {"PRODUCT_001", "PRODUCT_002"}}, {"STAGE001002", {"PRODUCT_003"}}};
    source.stores = {{false, {{"STORE_001", "Currency", "gem"}, {"STORE_002", "Payment", "pack_1"}}},
                     {true, {{"GACHA_001", "Ads", "ticket"}}}};
    source.inviteFriendKeys = {"INVITE_001"};
    source.events = {{"EVENT_001", "ATTEND_EVENT_001", {"EVSTORE_001"}, {{"EVLEVEL_001", {"EXCHANGE_001"}}}}};
    source.attendanceBoards = {{"ATTEND_001", true, {"ATTEND_ITEM_001"}}, {"ATTEND_002", false, {"ATTEND_ITEM_002"}}};
    source.tutorialKeys = {"TUTORIAL_001"};
    source.arisePackageKeys = {"ARISE_001"};
    return source;
}

template <class T>
bool SameEntries(const std::vector<SaveManager::SaveData<T>>& a, const std::vector<SaveManager::SaveData<T>>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key) {
            return false;
        }
        if constexpr (std::is_same_v<T, float>) {
            if (std::bit_cast<std::uint32_t>(a[i].value) != std::bit_cast<std::uint32_t>(b[i].value)) {
                return false;
            }
        } else if (a[i].value != b[i].value) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SnapshotKeySource source = Source();
    const std::optional<Snapshot> parsed = SaveManager::ParseServerSaveString(fuzz_support::AsText(data, size), source);
    if (!parsed) {
        return 0;
    }
    const std::string again = parsed->ToBase64();
    const std::optional<Snapshot> reparsed = SaveManager::ParseServerSaveString(again, source);
    fuzz_support::Check(reparsed.has_value(), "a snapshot the decoder accepted does not decode once encoded again");
    fuzz_support::Check(SameEntries(parsed->integerDataList, reparsed->integerDataList) &&
                            SameEntries(parsed->floatDataList, reparsed->floatDataList) &&
                            SameEntries(parsed->stringDataList, reparsed->stringDataList),
                        "a snapshot changed its entries on the way through its own text");
    return 0;
}
