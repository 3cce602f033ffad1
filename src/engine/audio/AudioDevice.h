#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace engine {

using AudioVoice = uint64_t; // one sound started on a device; 0 is never a voice

struct AudioPlayRequest {
    std::string sourceName; // the playing object's name
    AudioClipPtr clip;
    bool oneShot = false;
    bool loop = false;
    float volume = 1; // the source's volume, times the volume scale for a one-shot
    bool mute = false;
};

// Where audio sources send their sounds. The headless recorder (AudioMixerLog) is the default; the window
// backend installs a device that plays them. Sources keep their own playback time, so a device only
// starts, pauses and stops voices and is told of volume changes.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual AudioVoice Play(const AudioPlayRequest& request) = 0;
    virtual void Pause(AudioVoice voice) = 0;
    virtual void Resume(AudioVoice voice) = 0;
    // Also sent for a voice that has ended by itself.
    virtual void Stop(AudioVoice voice) = 0;
    // mute reads as volume 0 here, so a device needs no mute state of its own.
    virtual void SetVolume(AudioVoice voice, float volume) = 0;

    // The installed device, or the process-wide headless recorder when none is.
    static AudioDevice& Current();
    // Not owned; null goes back to the headless recorder.
    static void SetCurrent(AudioDevice* device);
};

} // namespace engine
