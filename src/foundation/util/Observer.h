#pragma once

#include "engine/core/EnumTraits.h"
#include "engine/core/Event.h"
#include "foundation/data/EquipmentGrade.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Object;
}

// The progress channels. Trigger rows of the tutorial and arise-offer tables name them by number.
enum class ObserveType {
    ReceiveProductCount = 0,
    LevelUpProductCount = 1,
    StageEnter = 2,
    StageCompleteRate = 3,
    TutorialComplete = 4,
    UniformCount = 5,
    UpgradeEquipment = 6,
    StageComplete = 7,
    UpgradeStore = 8,
    WatchAds = 9,
};
TINDLEBY_ENUM(ObserveType, ReceiveProductCount, LevelUpProductCount, StageEnter, StageCompleteRate, TutorialComplete,
              UniformCount, UpgradeEquipment, StageComplete, UpgradeStore, WatchAds)

// The static progress bus: one value and one listener list per channel. The stage, the stations, the services and
// the ad manager feed it; the tutorial and the triggered offers listen and ask IsActive whether a trigger row holds.
//
// Listener lists are engine events: a listener may add listeners, or Reset the whole bus, while it is being
// called (the event service rebuilds its triggers from inside one), and a listener bound to an owner is skipped
// once the owner is destroyed. Main thread only.
class Observer {
public:
    class ObserveData {
    public:
        float Value() const { return value; }
        engine::Event<float>& OnChangedData() { return onChangedData; }

    private:
        friend class Observer;
        float value = 0;
        engine::Event<float> onChangedData;
    };

    // One owned piece of equipment as the UpgradeEquipment trigger reads it.
    struct EquipmentProgress {
        Dataset::EquipmentGrade grade = Dataset::EquipmentGrade::Common;
        int upgradeCount = 0;
    };

    Observer() = delete;

    static float GetValue(ObserveType type);
    // Sets the value, then calls the listeners with it.
    static void SetValue(ObserveType type, float value);
    // Adds 1, then calls the listeners with the new value.
    static void IncreaseValue(ObserveType type);
    // There is no removal: listeners stay until Reset, or until their owner dies.
    static void AddListener(ObserveType type, std::function<void(float)> listener);
    static void AddListener(ObserveType type, const engine::Object* owner, std::function<void(float)> listener);
    // Calls the listeners with 0; the value stays.
    static void InvokeEvent(ObserveType type);
    // Zeroes the per-stage channels (received products, level-ups, completion rate, stage upgrades) without calling
    // anyone; the stage manager calls it right before InvokeEvent(StageEnter).
    static void OnChangeStage();
    // Drops every channel, values and listeners alike.
    static void Reset();
    // Whether the trigger texts of a table row hold now (empty texts are dropped first). A row whose number is
    // missing or not a number answers false with an error line: one bad row must not stop the game.
    static bool IsActive(ObserveType type, const std::vector<std::string>& values);

    // The facts IsActive reads from subsystems above this one; each registers its own when it starts. Without a
    // source the trigger answers false with an error line.
    static void SetRunningStageKeySource(std::function<std::optional<std::string>()> source);
    static void SetAvailableTutorialKeysSource(std::function<std::vector<std::string>()> source);
    static void SetOwnedUniformCountSource(std::function<int()> source);
    static void SetOwnedEquipmentSource(std::function<std::vector<EquipmentProgress>()> source);
};
