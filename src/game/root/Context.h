#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Task.h"
#include "foundation/util/SingletonBehaviour.h"

#include <deque>
#include <functional>
#include <string>

namespace UI {
class UI;
}

namespace Core {

// The persistent root of the main scene: loads the tables and the player services when it is created, runs the
// first-entry step when the stage manager enters, keeps the day rhythm (midnight timer) and the logout stamps.
class Context : public Utils::SingletonBehaviour<Context> {
public:
    // One start-up popup: shows and binds its screen and returns it; null when it could not be shown.
    using QueuedPopup = std::function<UI::UI*()>;

    std::string_view TypeName() const override { return "Context"; }
    static const engine::FieldList<Context>& Fields();

    void FirstEnterMain();
    bool IsNextDay() const;
    void CalcContinuous();
    void CheckLastPlayableStage();
    void InitServices();
    void CheckAttendancePopup();
    void CheckOfflineRevenuePopup();
    void CheckArisePackage();
    void ShowNextQueue();
    void SetNextDayTimer();
    void Restart();
    void ApplyAdsFree();

    bool IsAdsFree() const { return isAdsFree; }
    bool IsInitialized() const { return isInitialized; }
    // True once the tables loaded; a broken table leaves the game without data, and the context says so.
    bool HasTables() const { return tablesLoaded; }
    // What kept the main scene from doing its job (the saved stage could not be built), for the host to end the
    // run with; empty when all is well. The save is left untouched by whoever reports it.
    const std::string& StartFault() const { return startFault; }
    void ReportStartFault(std::string what) { startFault = std::move(what); }

    void EnqueuePopup(QueuedPopup popup) { firstEnterUIQueue.push_back(std::move(popup)); }
    size_t QueuedPopupCount() const { return firstEnterUIQueue.size(); }

    // Milliseconds from now to the next local midnight, as the midnight timer waits them.
    static int64_t MillisecondsToNextMidnight();

protected:
    void OnAwake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Task<> NextDayTimer();
    void StampLogout();

    std::deque<QueuedPopup> firstEnterUIQueue;
    bool isAdsFree = false;
    bool isInitialized = false;
    bool tablesLoaded = false;
    std::string startFault;
    bool timerRunning = false;
};

} // namespace Core
