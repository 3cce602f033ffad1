#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Plays clips through the current AudioDevice. Audio runs in real time, so playback advances with unscaled
// time: a time scale of 0 (a paused game) does not hold a sound. A voice is not advanced in the frame it
// started, so when a sound ends does not depend on where its source sits in the Update order.
//
// A non-looping clip ends once its length has played; a paused voice does not advance. Disabling the source
// (or its object) stops everything; playOnAwake starts clip on each enable.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;  // 0..1; outside reads as the nearest end
    bool mute = false; // a muted source still plays and keeps its time, silently
    bool playOnAwake = true;

    std::string_view TypeName() const override { return "AudioSource"; }
    static const FieldList<AudioSource>& Fields();

    // Starts clip from the beginning, replacing what it was playing; one-shots go on.
    void Play();
    // Pauses and resumes the clip and the one-shots.
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays another clip over whatever is playing, at volume times volumeScale; Stop ends it too.
    void PlayOneShot(AudioClipPtr oneShotClip, float volumeScale = 1);

    // The clip or a one-shot is sounding (a paused voice is not).
    bool IsPlaying() const;
    // Seconds into clip; 0 when it is not playing.
    float Time() const { return main ? main->time : 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Voice {
        AudioVoice id = 0;
        AudioClipPtr clip;
        float time = 0;
        float volumeScale = 1;
        bool paused = false;
        int64_t startFrame = 0;
    };

    std::optional<Voice> StartVoice(const AudioClipPtr& what, bool oneShot, float volumeScale, const char* call);
    // Advances one voice; false once it has ended.
    bool Advance(Voice& voice, bool loops, float deltaTime, int64_t frame);
    float EffectiveVolume() const;

    std::optional<Voice> main;
    std::vector<Voice> oneShots;
    float sentVolume = -1; // what the device was last told, to send changes only
};

} // namespace engine
