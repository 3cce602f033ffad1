/*
 * Plays one main voice and any number of overlapping one-shots, keeping time for each itself
 * instead of asking the device. StartVoice is the shared way in for Play and PlayOneShot. Update
 * must then run each frame: it advances the voices, drops those that have ended and passes on
 * volume changes. Disabling the source stops everything.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/ReferenceResolver.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

std::optional<AudioSource::Voice> AudioSource::StartVoice(const AudioClipPtr& what, bool oneShot, float volumeScale,
                                                          const char* call) {
    if (!what) {
        Log::Warning("AudioSource on '{}': {} without a clip", Name(), call);
        return std::nullopt;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}': {} of '{}' on a disabled source", Name(), call, what->Name());
        return std::nullopt;
    }
    AudioPlayRequest request;
    request.sourceName = Name();
    request.clip = what;
    request.oneShot = oneShot;
    request.loop = !oneShot && loop;
    // Only the volume is clamped, not the product: volume 1 with a scale of 2 sends 2. Mute
    // travels separately in the request.
    request.volume = std::clamp(volume, 0.0f, 1.0f) * volumeScale;
    request.mute = mute;
    Voice voice;
    voice.id = AudioDevice::Current().Play(request);
    voice.clip = what;
    voice.volumeScale = volumeScale;
    voice.startFrame = engine::Time::FrameCount(); // the member Time() hides the class here
    // With other voices sounding, a volume change not yet sent must still reach them in Update.
    if (!main && oneShots.empty()) {
        sentVolume = EffectiveVolume();
    }
    return voice;
}

void AudioSource::Play() {
    // The new voice is started before the old one is stopped, so a refused Play leaves the current
    // sound running.
    std::optional<Voice> voice = StartVoice(clip, false, 1, "Play");
    if (!voice) {
        return;
    }
    if (main) {
        AudioDevice::Current().Stop(main->id);
    }
    main = std::move(voice);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShotClip, float volumeScale) {
    if (std::optional<Voice> voice = StartVoice(oneShotClip, true, std::max(volumeScale, 0.0f), "PlayOneShot")) {
        oneShots.push_back(std::move(*voice));
    }
}

// Covers one-shots as well as the main voice. The paused flag keeps a repeated call from reaching
// the device twice.
void AudioSource::Pause() {
    auto pause = [](Voice& voice) {
        if (!voice.paused) {
            voice.paused = true;
            AudioDevice::Current().Pause(voice.id);
        }
    };
    if (main) {
        pause(*main);
    }
    std::for_each(oneShots.begin(), oneShots.end(), pause);
}

void AudioSource::UnPause() {
    auto resume = [](Voice& voice) {
        if (voice.paused) {
            voice.paused = false;
            AudioDevice::Current().Resume(voice.id);
        }
    };
    if (main) {
        resume(*main);
    }
    std::for_each(oneShots.begin(), oneShots.end(), resume);
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Current();
    if (main) {
        device.Stop(main->id);
        main.reset();
    }
    for (const Voice& voice : oneShots) {
        device.Stop(voice.id);
    }
    oneShots.clear();
}

// Ended voices are removed in Update, so this stays true until the Update that notices the end.
bool AudioSource::IsPlaying() const {
    if (main && !main->paused) {
        return true;
    }
    return std::any_of(oneShots.begin(), oneShots.end(), [](const Voice& voice) { return !voice.paused; });
}

void AudioSource::OnEnable() {
    // Checking the clip here avoids the warning StartVoice would log for a source that has none.
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

// Returns whether the voice lives on; on false the caller must drop it. A voice started this frame
// is not advanced, since the frame's delta covers time before it began.
bool AudioSource::Advance(Voice& voice, bool loops, float deltaTime, int64_t frame) {
    if (voice.paused || voice.startFrame == frame) {
        return true;
    }
    voice.time += deltaTime;
    const float length = voice.clip->Length();
    if (voice.time < length) {
        return true;
    }
    // A silent clip of length 0 has nothing to loop; it ends like a one-shot.
    if (loops && length > 0) {
        // Keeps the overshoot so loops do not drift: with length 2, a time of 2.1 becomes 0.1.
        voice.time = std::fmod(voice.time, length);
        return true;
    }
    AudioDevice::Current().Stop(voice.id);
    return false;
}

void AudioSource::Update() {
    const float delta = engine::Time::UnscaledDeltaTime();
    const int64_t frame = engine::Time::FrameCount();
    if (main && !Advance(*main, loop, delta, frame)) {
        main.reset();
    }
    // One-shots never loop, whatever the source's loop setting.
    std::erase_if(oneShots, [&](Voice& voice) { return !Advance(voice, false, delta, frame); });

    // Comes after the removals, so ended voices get no volume call. A one-shot keeps its own
    // scale: effective 0.5 with scale 0.4 sends 0.2.
    const float effective = EffectiveVolume();
    if (effective != sentVolume) {
        sentVolume = effective;
        AudioDevice& device = AudioDevice::Current();
        if (main) {
            device.SetVolume(main->id, effective);
        }
        for (const Voice& voice : oneShots) {
            device.SetVolume(voice.id, effective * voice.volumeScale);
        }
    }
}

const FieldList<AudioSource>& AudioSource::Fields() {
    // Built on the first call and shared by all sources. It lists settings only; playback state
    // such as main and oneShots is left out.
    static const auto list = FieldList<AudioSource>()
                                 .Add("clip", &AudioSource::clip)
                                 .Add("loop", &AudioSource::loop)
                                 .Add("volume", &AudioSource::volume)
                                 .Add("mute", &AudioSource::mute)
                                 .Add("playOnAwake", &AudioSource::playOnAwake);
    return list;
}

} // namespace engine
