#pragma once

#include "foundation/resources/AudioName.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace UI {

// The screens' sounds, on the effect channel of the audio manager; nothing plays where there is no manager (a
// screen built outside the main scene).
void PlayUISound(AudioName name);
void PlayUISound(const std::shared_ptr<engine::AudioClip>& clip);

} // namespace UI
