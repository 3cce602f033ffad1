#include "ui/framework/UISound.h"

#include "engine/audio/AudioClip.h"

// The audio manager lands on another branch; until it does the screens stay silent.
#if __has_include("game/audio/AudioManager.h")
#include "game/audio/AudioManager.h"
#define TINDLEBY_HAS_AUDIO_MANAGER 1
#endif

namespace UI {

void PlayUISound(AudioName name) {
#ifdef TINDLEBY_HAS_AUDIO_MANAGER
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(name, false);
    }
#else
    (void)name;
#endif
}

void PlayUISound(const engine::AudioClipPtr& clip) {
    if (!clip) {
        return;
    }
#ifdef TINDLEBY_HAS_AUDIO_MANAGER
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(clip, false);
    }
#endif
}

} // namespace UI
