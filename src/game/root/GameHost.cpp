#include "game/root/GameHost.h"

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/data/TableContainer.h"
#include "foundation/framework/QVSingleton.h"
#include "game/root/Context.h"
#include "game/root/GameScenes.h"
#include "game/root/PlatformSettings.h"
#include "game/root/Splash.h"
#include "sdk/Analytics.h"

#include <fmt/format.h>

#include <cmath>

namespace Core {

GameHost::GameHost(CommandLine commandLine) : options(std::move(commandLine)) {}

GameHost::~GameHost() {
    if (started) {
        Stop();
    }
}

bool GameHost::Start() {
    engine::EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir;
    engineOptions.contentDir = options.contentDir;
    engine::Engine::Initialize(engineOptions);
    if (!engine::PlayerPrefs::Open(options.dataDir)) {
        engine::Log::Error("Cannot open the player's data in {}", options.dataDir);
        engine::Engine::Shutdown();
        return false;
    }
    backend = std::make_unique<engine::HeadlessBackend>();
    engine::Engine::SetBackend(backend.get());
    engine::Time::SetTimeScale(static_cast<float>(options.timeScale));
    sdk::Analytics::SetLogFolder(options.dataDir);
    PlatformSettings::Load().Apply();
    RegisterGameComponents();
    RegisterGameScenes();
    started = true;
    engine::SceneManager::LoadScene(Splash::kSceneName);
    return engine::SceneManager::GetActiveScene()->Name() == Splash::kSceneName;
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

void GameHost::RunHeadless() {
    constexpr double frame = 1.0 / 60.0;
    double nextStatus = 1.0;
    ReportChanges();
    while (!engine::Application::IsQuitting() && engine::Time::UnscaledTime() + 1e-9 < options.seconds) {
        engine::Engine::Step(frame);
        ReportChanges();
        if (engine::Time::ScaledTime() + 1e-9 >= nextStatus) {
            Report(StatusLine());
            nextStatus = std::floor(engine::Time::ScaledTime() + 1e-9) + 1.0;
        }
    }
}

void GameHost::Stop() {
    if (!started) {
        return;
    }
    started = false;
    engine::Application::Quit();
    engine::PlayerPrefs::Save();
    engine::Engine::Shutdown();
    engine::PlayerPrefs::Close();
    QVSingletonRegistry::ResetAll();
    backend.reset();
}

} // namespace Core
