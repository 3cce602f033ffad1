#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Plays the audio sources' sounds through SDL_mixer: each voice on a mixer channel of its own, each clip's file
// decoded once (WAV or Ogg Vorbis) and kept while the device lives. A channel that a finished sound left is
// reused, so every call checks that the voice still owns its channel: an old voice never stops a new sound.
class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Starts SDL's audio and opens the mixer; null, with why filled, when there is no sound device.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& why);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // A clip without a file, or one the mixer cannot read (logged once), plays silently: the source still keeps
    // its time. With every channel busy the sound is dropped (logged).
    AudioVoice Play(const AudioPlayRequest& request) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void Stop(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;

    // The voice's sound is coming out of the mixer now (started, not paused, not ended).
    bool IsSounding(AudioVoice voice) const;
    size_t DecodedClipCount() const { return chunks.size(); }

private:
    SdlAudioDevice() = default;
    Mix_Chunk* ChunkOf(const AudioClip& clip);
    // The voice's channel while the voice owns it, else -1.
    int ChannelOf(AudioVoice voice) const;

    std::unordered_map<std::string, Mix_Chunk*> chunks; // null: the file could not be read
    std::unordered_map<AudioVoice, int> channels;
    std::vector<AudioVoice> owners = std::vector<AudioVoice>(kChannels, 0);
    AudioVoice lastVoice = 0;
    bool warnedFull = false;
};

} // namespace engine
