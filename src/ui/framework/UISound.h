#pragma once

#include "engine/audio/AudioClip.h"
#include "foundation/resources/AudioName.h"

#include <memory>

namespace UI {

// The screens' sounds, on the effect channel of the audio manager; nothing plays where there is no manager (a
// screen built outside the main scene).
void PlayUISound(AudioName name);
void PlayUISound(const engine::AudioClipPtr& clip);

} // namespace UI
