#pragma once

#include "engine/core/Event.h"
#include "foundation/data/EquipmentAbilityData.h"
#include "foundation/data/EquipmentGrade.h"
#include "foundation/data/EquipmentPart.h"
#include "game/services/EquipmentState.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The player's equipment: every owned piece in order of acquisition and the piece worn in each body part, stored
// whole under "Equipments" after every change.
class EquipmentService {
public:
    using PieceList = std::vector<std::shared_ptr<EquipmentState>>;
    // Always holds all three parts; an empty slot holds null.
    using PartSlots = std::map<Dataset::EquipmentPart, std::shared_ptr<EquipmentState>>;

    // An equipment reward key, "K_Rare" or "K_Rare_2": the equipment key (which holds no "_"), the grade's member
    // name and an optional merge count.
    struct RewardKey {
        std::string key;
        Dataset::EquipmentGrade grade = Dataset::EquipmentGrade::Common;
        std::int32_t upgradeCount = 0;
    };

    EquipmentService() = delete;

    // Splits at every "_". The grade must be a member name in its exact case; a third part that is not a decimal
    // integer ("K_Rare_x") counts as merge count 0. None, after logging, without a key or a grade.
    static std::optional<RewardKey> ParseRewardKey(std::string_view rewardKey);

    // Reloads the pieces and the slots from the store; runs on every main-scene entry.
    static void Initialize();

    static const PieceList& EquipmentList();
    static const PartSlots& StateByPart();
    // Raised after a piece is added (and stored).
    static engine::Event<>& OnAddedEquipment();
    // Raised when a slot's piece changes (equip, unequip); the character renderers of the running stage listen,
    // and every stage build empties it.
    static engine::Event<>& OnChangedEquipment();

    // Whether Add can make this piece: the equipment table has the key and its grade has that merge step. Logs
    // why not.
    static bool CanAdd(std::string_view key, Dataset::EquipmentGrade grade, std::int32_t upgradeCount);
    // Appends a new piece at level 1, not worn; null, after logging, when CanAdd says no.
    static std::shared_ptr<EquipmentState> Add(std::string_view key, Dataset::EquipmentGrade grade,
                                               std::int32_t upgradeCount);
    // Whether that very piece is in the list.
    static bool IsMine(const EquipmentState& piece);

    // The earnings bonus of the worn pieces: the sum of their price increase rates, Head, Body, Tool.
    static float GetTotalIncreaseRate();
    // The abilities of the worn pieces (those their grades have reached), one record per ability type in order of
    // first appearance, Head first, whose value is the sum of that type's values; ordered by gradeType, ties
    // keeping that order. The stat formulas and the equipment summary read it.
    static std::vector<Dataset::EquipmentAbilityData> GetGroupedAbilityDataList();

    // Stores the list under "Equipments".
    static void Save();

    // Back to the empty state of first use (process reset). Stored values are untouched.
    static void Reset();
};
