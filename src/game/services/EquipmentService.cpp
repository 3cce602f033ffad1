/*
 * Owns the player's equipment pieces and the table of which piece is worn on which part.
 * Initialize reads the stored array, wraps each entry in a shared pointer and derives the slots
 * from the isEquipped flags, so the list and the slots share the same objects. Add checks the
 * tables, appends a piece, saves the whole list and then notifies the listeners. The totals for
 * price rate and abilities walk the slots and so count worn pieces only. Save writes the pieces
 * but not the slots, which the next Initialize works out again.
 */
#include "game/services/EquipmentService.h"

#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/data/EquipmentInfoGameData.h"
#include "foundation/data/GradeGroupInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/Observer.h"
#include "game/services/ServiceState.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

struct State {
    bool loaded = false;
    EquipmentService::PieceList pieces;
    EquipmentService::PartSlots slots;
    engine::Event<> onAddedEquipment;
    engine::Event<> onChangedEquipment;

    State() { ClearSlots(); }
    void ClearSlots() {
        slots.clear();
        for (const auto& part : engine::EnumEntries<Dataset::EquipmentPart>()) {
            // Each part gets an entry, null when nothing is worn, so code walking the slots must
            // test for null.
            slots[part.value] = nullptr;
        }
    }
};

using Service = ServiceState<State, &EquipmentService::Initialize>;

[[maybe_unused]] const bool registered =
    engine::Runtime::RegisterReset("EquipmentService", [] { EquipmentService::Reset(); });

// Cuts at each underscore and keeps empty parts: "a__b" gives "a", "" and "b", and text without an
// underscore gives itself. The views point into the caller's text and are valid only as long as it
// is.
std::vector<std::string_view> SplitAtUnderscores(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find('_');
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

} // namespace

// "Sword_Rare_3" gives the key Sword, the grade Rare and 3 upgrades. A key cannot itself contain
// an underscore, and parts after the third are ignored.
std::optional<EquipmentService::RewardKey> EquipmentService::ParseRewardKey(std::string_view rewardKey) {
    const std::vector<std::string_view> parts = SplitAtUnderscores(rewardKey);
    if (parts.size() < 2 || parts[0].empty()) {
        engine::Log::Error("EquipmentService: equipment reward '{}' is not key_Grade", rewardKey);
        return std::nullopt;
    }
    // Exact case, without the trimming of the general enum reader: "rare" or " Rare" is no grade.
    std::optional<Dataset::EquipmentGrade> grade;
    for (const auto& entry : engine::EnumEntries<Dataset::EquipmentGrade>()) {
        if (entry.name == parts[1]) {
            grade = entry.value;
        }
    }
    if (!grade) {
        engine::Log::Error("EquipmentService: equipment reward '{}' names no grade", rewardKey);
        return std::nullopt;
    }
    RewardKey reward{std::string(parts[0]), *grade, 0};
    // The count is optional: when it is absent, empty or not wholly a number, as in "3x", it stays
    // 0 and the reward is still valid.
    if (parts.size() >= 3 && !parts[2].empty()) {
        std::int32_t count = 0;
        const char* end = parts[2].data() + parts[2].size();
        const auto [last, error] = std::from_chars(parts[2].data(), end, count);
        if (error == std::errc() && last == end) {
            reward.upgradeCount = count;
        }
    }
    return reward;
}

void EquipmentService::Initialize() {
    State& state = Service::Current();
    // Set before the pieces are read, so code that checks the flag during the load already finds
    // it true.
    state.loaded = true;
    // The equipment-upgrade triggers of the tutorial and the offers read the owned pieces.
    Observer::SetOwnedEquipmentSource([] {
        // Captures nothing and builds its answer on each call, so pieces added or upgraded later
        // are included.
        std::vector<Observer::EquipmentProgress> progress;
        for (const std::shared_ptr<EquipmentState>& piece : EquipmentList()) {
            progress.push_back({piece->grade, piece->upgradeCount});
        }
        return progress;
    });
    // A repeated Initialize replaces the list. Pointers handed out earlier still keep their pieces
    // alive, but IsMine no longer accepts those pieces.
    state.pieces.clear();
    if (std::optional<std::vector<EquipmentState>> stored =
            SaveManager::GetArray<EquipmentState>(Const::Save::Equipments)) {
        for (EquipmentState& piece : *stored) {
            state.pieces.push_back(std::make_shared<EquipmentState>(std::move(piece)));
        }
    }
    state.ClearSlots();
    for (const std::shared_ptr<EquipmentState>& piece : state.pieces) {
        piece->Init();
        if (!piece->isEquipped) {
            continue;
        }
        if (piece->Info() == nullptr) {
            // Its part is unknown (the lookup logged the key), so it fills no slot; the piece itself is kept.
            continue;
        }
        // A later worn piece of the same part takes the slot.
        state.slots[piece->Info()->partType] = piece;
    }
}

const EquipmentService::PieceList& EquipmentService::EquipmentList() {
    return Service::Loaded().pieces;
}

const EquipmentService::PartSlots& EquipmentService::StateByPart() {
    return Service::Loaded().slots;
}

engine::Event<>& EquipmentService::OnAddedEquipment() {
    return Service::Current().onAddedEquipment;
}

engine::Event<>& EquipmentService::OnChangedEquipment() {
    return Service::Current().onChangedEquipment;
}

bool EquipmentService::CanAdd(std::string_view key, Dataset::EquipmentGrade grade, std::int32_t upgradeCount) {
    // Tested first, so an unknown key is logged and the grade table is not consulted.
    if (!Dataset::EquipmentInfoGameData::HasValue(key)) {
        engine::Log::Error("EquipmentService: no equipment '{}' in the equipment table", key);
        return false;
    }
    // Logs a missing grade row or step itself.
    return Dataset::GradeGroupInfoGameData::GetGradeInfo(grade, upgradeCount) != nullptr;
}

std::shared_ptr<EquipmentState> EquipmentService::Add(std::string_view key, Dataset::EquipmentGrade grade,
                                                      std::int32_t upgradeCount) {
    // Refuses before anything is created, so a null result means that neither the list nor the
    // save has changed.
    if (!CanAdd(key, grade, upgradeCount)) {
        return nullptr;
    }
    auto piece = std::make_shared<EquipmentState>();
    piece->key = std::string(key);
    piece->grade = grade;
    piece->upgradeCount = upgradeCount;
    piece->Init();
    State& state = Service::Loaded();
    // The piece joins the list only; Add does not touch the slots.
    state.pieces.push_back(piece);
    // Stored before the listeners run, so a listener that throws cannot lose the piece.
    Save();
    state.onAddedEquipment.Invoke();
    return piece;
}

// Compares addresses, not contents: two pieces of equal key and grade are different pieces, and a
// copy of an owned piece is not owned.
bool EquipmentService::IsMine(const EquipmentState& piece) {
    for (const std::shared_ptr<EquipmentState>& owned : Service::Loaded().pieces) {
        if (owned.get() == &piece) {
            return true;
        }
    }
    return false;
}

// Rates are summed, not multiplied: worn pieces of 0.1 and 0.25 give 0.35, and with nothing worn
// the total is 0.
float EquipmentService::GetTotalIncreaseRate() {
    float total = 0.0f;
    for (const auto& [part, piece] : StateByPart()) {
        if (piece != nullptr) {
            total += piece->GetPriceIncreaseRate();
        }
    }
    return total;
}

std::vector<Dataset::EquipmentAbilityData> EquipmentService::GetGroupedAbilityDataList() {
    std::vector<Dataset::EquipmentAbilityData> grouped;
    for (const auto& [part, piece] : StateByPart()) {
        if (piece == nullptr) {
            continue;
        }
        for (const Dataset::EquipmentAbilityData& ability : piece->GetAvailableAbilityDatas()) {
            const auto same = std::find_if(grouped.begin(), grouped.end(),
                                           [&](const auto& entry) { return entry.abilityType == ability.abilityType; });
            if (same == grouped.end()) {
                grouped.push_back(ability);
            } else {
                // Only the value is merged: 5 and 3 of one ability type become a single entry of
                // 8, which keeps the grade and other fields of the first one met.
                same->value += ability.value;
            }
        }
    }
    // Orders by ascending grade value; the stable sort keeps abilities of equal grade in the order
    // in which the slots supplied them.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const auto& a, const auto& b) { return a.gradeType < b.gradeType; });
    return grouped;
}

void EquipmentService::Save() {
    const PieceList& pieces = Service::Loaded().pieces;
    std::vector<EquipmentState> stored;
    stored.reserve(pieces.size());
    for (const std::shared_ptr<EquipmentState>& piece : pieces) {
        // Copies the piece out of its shared pointer, since the array is stored as plain values,
        // the form Initialize reads back.
        stored.push_back(*piece);
    }
    SaveManager::SetArray(Const::Save::Equipments, stored);
}

// Empties what is in memory and leaves the stored array alone. The listeners go too, so whoever
// needs the events must subscribe again.
void EquipmentService::Reset() {
    State& state = Service::Current();
    state.loaded = false;
    state.pieces.clear();
    state.ClearSlots();
    state.onAddedEquipment.Clear();
    state.onChangedEquipment.Clear();
}
