#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/time/DateTime.h"

#include <string>

namespace engine {
class AudioSource;
class CanvasGroup;
class Slider;
class Text;
} // namespace engine

namespace sdk {
struct PushMessage;
}

// The only script of the start-up scene: fades the logo in, starts the platform services, plays the jingle and
// loads the main scene behind a progress bar that holds until the jingle has played for 3.5 s.
class Splash : public engine::Component {
public:
    static constexpr const char* kSceneName = "Splash";
    static constexpr double kJingleHoldSeconds = 3.5;

    std::string_view TypeName() const override { return "Splash"; }
    static const engine::FieldList<Splash>& Fields();

    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> loadingRateText;

    void SetProgressSlider(float progressRate);
    engine::DateTime JingleStartDate() const { return jingleStartDate; }

    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const sdk::PushMessage& message);

protected:
    void Awake() override;

private:
    engine::Task<> Initialize();
    engine::Task<> VisibleAni();
    engine::Task<> LoadMainScene();
    engine::Task<> PlatformServicesStep();

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::DateTime jingleStartDate = engine::DateTime::MinValue();
};
