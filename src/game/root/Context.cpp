#include "game/root/Context.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/root/Splash.h"
#include "game/services/EquipmentService.h"
#include "game/services/ItemService.h"
#include "game/services/UniformService.h"
#include "game/services/UserService.h"
#include "sdk/Haptics.h"
#include "ui/framework/ScreenHooks.h"

namespace Core {
namespace {

using engine::DateTime;
using engine::TimeSpan;

std::string FirstStageKey() {
    const auto& stages = Dataset::StageInfoGameData::All();
    return stages.empty() ? std::string() : stages.front().key;
}

engine::Task<> LoadSplashNextFrame() {
    co_await engine::Tasks::NextFrame();
    engine::SceneManager::LoadScene(Splash::kSceneName);
}

} // namespace

const engine::FieldList<Context>& Context::Fields() {
    static const engine::FieldList<Context> none;
    return none;
}

void Context::OnAwake() {
    isInitialized = false;
    if (SaveManager::GetBool(Const::Save::FirstLaunch, true)) {
        engine::Localization::SetCurrentLanguage(engine::Localization::LanguageFromDevice());
        SaveManager::SetBool(Const::Save::FirstLaunch, false);
    }
    isAdsFree = SaveManager::GetBool(Const::AdsFreePackageKey, false);
    engine::Application::SetTargetFrameRate(60);
    sdk::Haptics::Initialize();

    tablesLoaded = Table::TableContainer::This().Initialize();
    if (!tablesLoaded) {
        // The container logged the table and the fault. Nothing below may run on missing data, and nothing
        // touches the player's save, so a fixed content folder starts the game as the player left it.
        engine::Log::Error("Context: game data did not load; the player services stay down");
        return;
    }
    CheckLastPlayableStage();
    InitServices();
}

void Context::Update() {
    if (tablesLoaded) {
        ItemService::Update(); // buff timers
    }
}

void Context::InitServices() {
    // In this order once they exist: UserService, ItemService, EquipmentService, WanderingStoreService,
    // EventService, UniformService.
    UserService::Initialize();
    ItemService::Initialize();
    EquipmentService::Initialize();
    UniformService::Initialize();
}

void Context::CheckLastPlayableStage() {
    if (!SaveManager::GetBool(Const::Save::IsCompletedLastPlayableStage, false)) {
        return;
    }
    std::string lastPlayable = Dataset::ConstInfoGameData::GetText(Dataset::ConstInfoKey::LastPlayableStageKey);
    if (lastPlayable.empty()) {
        // Without the constant there is no telling whether the player stands on the last stage; moving on would
        // drop their shop upgrades on a content fault.
        return;
    }
    std::string saved = SaveManager::GetString(Const::Save::LastCompletedStageKey, FirstStageKey());
    if (saved == lastPlayable) {
        return;
    }
    // The next key comes from the key's own digits; it need not be a row of the table.
    Dataset::StageInfoGameData stage;
    stage.key = saved;
    std::string next = stage.GetNextStageKey();
    if (next.empty()) {
        return; // a saved key of another form: logged, and the player stays put
    }
    SaveManager::SetString(Const::Save::LastCompletedStageKey, next);
    SaveManager::SetBool(Const::Save::IsCompletedLastPlayableStage, false);
    SaveManager::DeleteKey(Const::Save::InGame::UpgradeIndexList);
}

void Context::FirstEnterMain() {
    if (SaveManager::HasKey(Const::Save::LastLoggedoutDate)) {
        CalcContinuous();
        if (IsNextDay()) {
            // EventService.NextDay runs here once the event service exists.
        }
        CheckAttendancePopup();
        CheckOfflineRevenuePopup();
        CheckArisePackage();
    } else {
        // First entry ever: EventService.NextDay (which also stamps the logout date) once it exists.
    }
    ShowNextQueue();
    SetNextDayTimer();
    isInitialized = true;
}

bool Context::IsNextDay() const {
    DateTime now = engine::Clock::Now();
    std::optional<DateTime> last;
    if (SaveManager::HasKey(Const::Save::LastLoggedoutDate)) {
        last = SaveManager::GetDateTime(Const::Save::LastLoggedoutDate);
    }
    if (!last) {
        // No readable logout time: treat the day as new, as on a first entry.
        return true;
    }
    if (now - *last >= TimeSpan::FromDays(1)) {
        return true;
    }
    if (now < *last) {
        return false;
    }
    return now.Day() != last->Day();
}

void Context::CalcContinuous() {
    std::string key = Const::Save::Event::GetIsContinuousKey();
    if (SaveManager::HasKey(key)) {
        return;
    }
    bool continuous = false;
    if (IsNextDay() && SaveManager::HasKey(Const::Save::LastLoggedoutDate)) {
        if (std::optional<DateTime> last = SaveManager::GetDateTime(Const::Save::LastLoggedoutDate)) {
            DateTime yesterday = engine::Clock::Now().Date().AddDays(-1);
            double days = (*last - yesterday).TotalDays();
            continuous = days > 0 && days < 1;
        }
    }
    SaveManager::SetBool(key, continuous);
}

void Context::CheckAttendancePopup() {
    // Enqueues the attendance popup once the attendance boards, the event service and the popup exist.
}

void Context::CheckOfflineRevenuePopup() {
    // Enqueues the offline-revenue popup once the running stage and the popup exist.
}

void Context::CheckArisePackage() {
    // Enqueues the arise offer once its table and screen exist.
}

void Context::ShowNextQueue() {
    if (firstEnterUIQueue.empty()) {
        return;
    }
    QueuedPopup show = std::move(firstEnterUIQueue.front());
    firstEnterUIQueue.pop_front();
    UI::UI* screen = show ? show() : nullptr;
    // The next popup opens when this one closes; its close handler runs once, so each popup opens once.
    const bool chained = UI::AddOnClosed(screen, [self = engine::Ref<Context>(this)] {
        if (self) {
            self->ShowNextQueue();
        }
    });
    if (!chained) {
        // A popup that could not open must not hold the ones behind it.
        ShowNextQueue();
    }
}

int64_t Context::MillisecondsToNextMidnight() {
    DateTime now = engine::Clock::Now();
    DateTime midnight = now.Date().AddDays(1);
    return static_cast<int64_t>((midnight - now).TotalMilliseconds());
}

void Context::SetNextDayTimer() {
    if (timerRunning) {
        return;
    }
    timerRunning = true;
    NextDayTimer().Forget();
}

// A member coroutine: the context's destruction (a restart) ends it at its wait.
engine::Task<> Context::NextDayTimer() {
    for (;;) {
        int64_t wait = MillisecondsToNextMidnight();
        // Scaled frame time, so the wait stops while the app is paused and resumes with it.
        co_await engine::Tasks::Delay(static_cast<int>(wait));
        CalcContinuous();
        if (IsNextDay()) {
            // EventService.NextDay, then MainHUD.RefreshAttendanceNoti when the HUD is active, once they exist.
        }
    }
}

void Context::StampLogout() {
    SaveManager::SetDateTime(Const::Save::LastLoggedoutDate, engine::Clock::Now());
}

void Context::OnApplicationPause(bool paused) {
    if (isInitialized) {
        StampLogout();
    }
    // NotificationManager.SetNotifications on pause and ClearAllNotifications on resume, once it exists.
    (void)paused;
}

void Context::OnApplicationQuit() {
    StampLogout();
}

void Context::Restart() {
    // The popups still waiting belong to the game being torn down: the clean-up below closes the open one, and its
    // close must not open the next.
    firstEnterUIQueue.clear();
    UI::CleanUpScreens();
    // The stage manager's object is destroyed here once it exists.
    engine::GameObject::Destroy(GetGameObject());
    LoadSplashNextFrame().Forget();
}

void Context::ApplyAdsFree() {
    isAdsFree = true;
    SaveManager::SetBool(Const::AdsFreePackageKey, true);
    // The main HUD's coin booster button is bound again here once the HUD exists.
}

} // namespace Core
