/*
 * Passes a sound, given by name or by clip, to the audio manager; a null clip or an absent manager
 * makes the call do nothing.
 */
#include "ui/framework/UISound.h"

#include "engine/audio/AudioClip.h"
#include "game/audio/AudioManager.h"

namespace UI {

void PlayUISound(AudioName name) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(name, false);
    }
}

void PlayUISound(const engine::AudioClipPtr& clip) {
    if (!clip) {
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(clip, false);
    }
}

} // namespace UI
