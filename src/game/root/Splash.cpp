#include "game/root/Splash.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/text/Localization.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "sdk/Analytics.h"
#include "sdk/PlatformServices.h"
#include "sdk/PushMessaging.h"
#include "sdk/SocialSdk.h"

#include <fmt/format.h>

#include <cmath>

const engine::FieldList<Splash>& Splash::Fields() {
    static const auto list = engine::FieldList<Splash>()
                                 .Add("progressSlider", &Splash::progressSlider)
                                 .Add("loadingRateText", &Splash::loadingRateText);
    return list;
}

void Splash::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    audioSource = GetComponent<engine::AudioSource>();
    if (audioSource != nullptr) {
        audioSource->SetEnabled(false);
    }
    if (progressSlider) {
        progressSlider->GetGameObject()->SetActive(false);
    }
    if (loadingRateText) {
        loadingRateText->GetGameObject()->SetActive(false);
    }
    Initialize().Forget();
}

// Every coroutine here is a member of the splash, so each ends at its next wait once the splash is destroyed.
engine::Task<> Splash::Initialize() {
    VisibleAni().Forget();
    // On a phone the init callback also asks for deferred app links; the desktop has none.
    sdk::SocialSdk::Init([] { sdk::SocialSdk::ActivateApp(); });
    co_await engine::Tasks::NextFrame();

    co_await PlatformServicesStep();

    // The ad manager is touched here (created and started) once it exists.

    if (SaveManager::GetBool(Const::Save::IsOnSoundEffect, true) && SaveManager::GetBool(Const::Save::IsOnBGM, true)) {
        jingleStartDate = engine::Clock::Now();
        if (audioSource != nullptr) {
            audioSource->SetEnabled(true);
        }
    }
    if (engine::Localization::CurrentLanguage() == "Korean" && engine::Device::SystemLanguage() != "Korean") {
        engine::Localization::SetCurrentLanguage("English");
    }
    sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    sdk::Analytics::LogEvent("Scene", {{"Scene", "Splash"}});
    LoadMainScene().Forget();
}

engine::Task<> Splash::PlatformServicesStep() {
    sdk::DependencyStatus status = co_await sdk::PlatformServices::CheckAndFixDependenciesAsync();
    if (status != sdk::DependencyStatus::Available) {
        // Start-up goes on without remote configuration, messaging, launch count or launch analytics.
        engine::Log::Error("Could not resolve all platform dependencies: {}", engine::EnumToName(status));
        co_return;
    }
    co_await engine::Tasks::Delay(1);
    // The remote configuration's InitAsync is awaited here once the config manager exists.
    co_await engine::Tasks::Delay(1);
    sdk::PushMessaging::TokenReceived().Add(this, [](const std::string& t) { OnTokenReceived(t); });
    sdk::PushMessaging::MessageReceived().Add(this, [](const sdk::PushMessage& m) { OnMessageReceived(m); });
    int launches = SaveManager::GetInt(Const::Save::LaunchCount, 0) + 1;
    SaveManager::SetInt(Const::Save::LaunchCount, launches);
    // The launch user properties go out here, when online, once the network helper and the analytics gate exist.
}

engine::Task<> Splash::VisibleAni() {
    float t = 0;
    for (;;) {
        t += 2 * engine::Time::DeltaTime();
        if (canvasGroup != nullptr) {
            canvasGroup->SetAlpha(t);
        }
        if (t >= 1) {
            co_return;
        }
        co_await engine::Tasks::NextFrame();
    }
}

engine::Task<> Splash::LoadMainScene() {
    engine::CanvasGroup* group = canvasGroup;
    if (group != nullptr && group->Alpha() < 1) {
        co_await engine::Tasks::WaitUntil([group] { return group->Alpha() >= 1; });
    }
    if (progressSlider) {
        progressSlider->GetGameObject()->SetActive(true);
    }
    if (loadingRateText) {
        loadingRateText->GetGameObject()->SetActive(true);
    }
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(Const::SceneName::Main);
    load->SetAllowSceneActivation(false);
    while (load->Progress() < 0.9f) {
        SetProgressSlider(load->Progress() + 0.1f);
        co_await engine::Tasks::NextFrame();
    }
    SetProgressSlider(0.9f);
    if (jingleStartDate != engine::DateTime::MinValue()) {
        double hold = kJingleHoldSeconds - (engine::Clock::Now() - jingleStartDate).TotalSeconds();
        if (hold > 0) {
            co_await engine::Tasks::Delay(static_cast<int>(hold * 1000));
        }
    }
    SetProgressSlider(1);
    load->SetAllowSceneActivation(true);
}

void Splash::SetProgressSlider(float progressRate) {
    if (progressSlider) {
        progressSlider->SetValue(progressRate);
    }
    if (loadingRateText) {
        // Halves go to even: a rate of 0.125 shows 12.
        int percent = static_cast<int>(std::nearbyint(progressRate * 100.0f));
        loadingRateText->SetText(fmt::format("Loading {}%", percent));
    }
}

void Splash::OnTokenReceived(const std::string& token) {
    (void)token; // the token is a credential: never logged
    engine::Log::Info("Received Registration Token: ");
}

void Splash::OnMessageReceived(const sdk::PushMessage& message) {
    engine::Log::Info("Received a new message from: {}", message.from);
}
