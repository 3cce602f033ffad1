#include "game/root/GameHost.h"

#include "engine/backend/BackendChoice.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/ManualClock.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/data/TableContainer.h"
#include "game/root/Context.h"
#include "game/root/PlatformSettings.h"
#include "game/root/Registration.h"
#include "game/root/Splash.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <limits>

namespace Core {

GameHost::GameHost(CommandLine commandLine, std::shared_ptr<engine::ManualClock> headlessClock)
    : options(std::move(commandLine)), clock(std::move(headlessClock)) {
    realSeconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
}

GameHost::~GameHost() {
    if (started) {
        Stop();
    }
}

bool GameHost::Start() {
    failures.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(options.contentDir, ec)) {
        Fail(fmt::format("the content folder {} is missing", options.contentDir));
        return false;
    }
    engine::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.contentDir = options.contentDir;
    if (engine::PlayerPrefs::OpenResult opened = engine::Engine::Initialize(engineOptions); !opened) {
        // The store is left as it is: the player's progress must not be replaced by a fresh start.
        Fail("the player's data cannot be used: " + opened.message);
        return false;
    }
    std::string note;
    backend = engine::BackendChoice::Open({options.headless, options.mute, clock}, note);
    if (!note.empty()) {
        Report(note);
    }
    engine::Engine::SetBackend(backend.get());
    engine::Time::SetTimeScale(static_cast<float>(options.timeScale));
    PlatformSettings::Load().Apply();
    RegisterAll([this](const std::string& sceneName) {
        Fail(fmt::format("the scene {} is missing or broken ({}/Scenes/{}.json and the templates it names)", sceneName,
                         options.contentDir, sceneName));
    });
    started = true;
    engine::SceneManager::LoadScene(Splash::kSceneName);
    // Nothing happens without the start-up scene, so the run ends here rather than idle for its seconds.
    return failures.empty() && engine::SceneManager::GetActiveScene()->Name() == Splash::kSceneName;
}

void GameHost::Fail(std::string what) {
    // A scene built again (a restart) fails the same way; once is enough.
    if (std::find(failures.begin(), failures.end(), what) != failures.end()) {
        return;
    }
    // Not logged here: whoever found the fault logged it with its details, and the caller prints this summary.
    failures.push_back(std::move(what));
}

std::string GameHost::Failure() const {
    std::string line;
    for (const std::string& failure : failures) {
        line += (line.empty() ? "" : "; ") + failure;
    }
    return line;
}

std::string GameHost::StatusLine() const {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    std::string line = fmt::format("[{:6.1f}s] frame {} scene {}", engine::Time::ScaledTime(),
                                   engine::Time::FrameCount(), scene != nullptr ? scene->Name() : "-");
    if (Splash* splash = engine::SceneManager::FindObjectOfType<Splash>()) {
        if (auto* group = splash->GetComponent<engine::CanvasGroup>()) {
            line += fmt::format(", logo {:.0f}%", group->Alpha() * 100);
        }
        if (splash->progressSlider && splash->progressSlider->GetGameObject()->ActiveInHierarchy()) {
            line += fmt::format(", loading {:.0f}%", splash->progressSlider->Value() * 100);
        }
    }
    if (Context* context = Context::Instance()) {
        line += context->HasTables() ? ", tables loaded" : ", tables missing";
        line += context->IsInitialized() ? ", entered" : "";
    }
    return line;
}

void GameHost::ReportChanges() {
    std::string sceneName = engine::SceneManager::GetActiveScene()->Name();
    if (sceneName != lastScene) {
        Report(fmt::format("scene {} active", sceneName));
        lastScene = sceneName;
    }
    if (Splash* splash = engine::SceneManager::FindObjectOfType<Splash>()) {
        auto* group = splash->GetComponent<engine::CanvasGroup>();
        if (!fadeReported && group != nullptr && group->Alpha() >= 1) {
            fadeReported = true;
            Report(fmt::format("logo fade done at {:.2f}s", engine::Time::ScaledTime()));
        }
        if (splash->loadingRateText && splash->loadingRateText->GetGameObject()->ActiveInHierarchy() &&
            splash->loadingRateText->GetText() != lastLoadingText) {
            lastLoadingText = splash->loadingRateText->GetText();
            Report(fmt::format("{} at {:.2f}s", lastLoadingText, engine::Time::ScaledTime()));
        }
    }
    Context* context = Context::Instance();
    if (!tablesReported && context != nullptr && !context->HasTables()) {
        // The context stays up without data; the run goes on, but it did not do its job.
        tablesReported = true;
        Fail("the game data did not load: table " + Table::TableContainer::This().Fault());
    }
    if (!startFaultReported && context != nullptr && !context->StartFault().empty()) {
        startFaultReported = true;
        Fail(context->StartFault());
    }
    if (!tablesReported && context != nullptr && context->HasTables()) {
        tablesReported = true;
        std::string counts;
        for (const auto& file : Table::TableContainer::ClientDataFiles()) {
            if (!counts.empty()) {
                counts += ", ";
            }
            counts += fmt::format("{} {}", file.fileName, file.rowCount ? file.rowCount() : 0);
        }
        Report("tables loaded: " + counts);
    }
}

void GameHost::Report(const std::string& text) const {
    if (onStatus) {
        onStatus(text);
    }
}

void GameHost::Run() {
    // A person at a window plays until closing it, unless told how long to run.
    const bool untilClosed = backend->IsInteractive() && !options.secondsGiven && options.screenshot.empty();
    const double seconds = untilClosed ? std::numeric_limits<double>::infinity() : options.seconds;
    ranUntilClosed = untilClosed;
    // At a time scale of 60 every frame is a game-second, and a headless run steps thousands of frames a second.
    constexpr double minRealSecondsBetweenStatus = 0.1;
    double nextStatus = 1.0;
    double lastStatusReal = -std::numeric_limits<double>::infinity();
    ReportChanges();
    while (!engine::Application::IsQuitting() && engine::Time::UnscaledTime() + 1e-9 < seconds) {
        if ((stopRequested && stopRequested()) || backend->QuitRequested()) {
            break;
        }
        engine::Engine::Step(backend->NextFrameDelta());
        ReportChanges();
        if (onFrame) {
            onFrame();
        }
        if (engine::Time::ScaledTime() + 1e-9 >= nextStatus) {
            double real = realSeconds();
            if (real - lastStatusReal >= minRealSecondsBetweenStatus) {
                Report(StatusLine());
                lastStatusReal = real;
                nextStatus = std::floor(engine::Time::ScaledTime() + 1e-9) + 1.0;
            }
        }
    }
    if (!options.screenshot.empty()) {
        if (backend->SaveScreenshot(options.screenshot)) {
            Report(fmt::format("screenshot {} at {:.2f}s", options.screenshot, engine::Time::UnscaledTime()));
        } else {
            Fail("the screenshot could not be written to " + options.screenshot);
        }
    }
}

void GameHost::Stop() {
    if (!started) {
        return;
    }
    started = false;
    // The logout time the quit hooks stamp goes into the player's real save; a run faster than real time must not
    // write one from its future.
    backend->BeforeQuit();
    // A phone pauses a game on its way out, and the pause hooks save what the quit hooks do not.
    engine::Application::Pause(true);
    engine::Application::Quit();
    engine::PlayerPrefs::Save();
    engine::Engine::Shutdown();
    backend.reset();
}

} // namespace Core
