#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AudioMixerAction { Play, Pause, Resume, Stop, SetVolume };

struct AudioMixerEntry {
    AudioMixerAction action = AudioMixerAction::Play;
    AudioVoice voice = 0;
    int64_t frame = 0;
    // Filled for Play; volume also for SetVolume.
    std::string sourceName;
    std::string clipName;
    bool oneShot = false;
    bool loop = false;
    float volume = 0;
    bool mute = false;
};

// The headless audio device: plays nothing and records every call with the frame it came in, so tests can
// assert on what the game played.
class AudioMixerLog : public AudioDevice {
public:
    // 0 keeps every entry. A long headless run uses a bound: once full, the older half is dropped.
    explicit AudioMixerLog(size_t entryCapacity = 0) : capacity(entryCapacity) {}

    AudioVoice Play(const AudioPlayRequest& request) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;

    const std::vector<AudioMixerEntry>& Entries() const { return entries; }
    std::vector<AudioMixerEntry> Plays() const;
    // Plays of this clip, one-shots included.
    int CountPlays(const std::string& clipName) const;
    void Clear() { entries.clear(); }

private:
    void Record(AudioMixerAction action, AudioVoice voice, float volume = 0);
    void Append(AudioMixerEntry entry);

    std::vector<AudioMixerEntry> entries;
    size_t capacity;
    AudioVoice lastVoice = 0;
};

} // namespace engine
