/*
 * Maps voices to mixer channels through two tables: channels gives a voice's channel, and owners
 * gives a channel's latest voice. Play fills both, and nothing here is told when a sound ends, so
 * entries go stale until the channel is reused or the voice is stopped. The other calls go through
 * ChannelOf, which accepts a voice only if both tables agree.
 */
#include "engine/backend/SdlAudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamps, then rounds to the mixer's 0..128 scale, so 0.5 gives 64 and 1.7 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = std::string("the mixer does not open: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The channel count must match the size of owners, which Play indexes by channel.
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::~SdlAudioDevice() {
    // Channels halt before the chunks they may be playing are freed, and the chunks go before the
    // mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkOf(const AudioClip& clip) {
    if (clip.Path().empty()) {
        return nullptr;
    }
    auto found = chunks.find(clip.Path());
    if (found == chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
        if (chunk == nullptr) {
            Log::Warning("SdlAudioDevice: clip '{}' plays silently: {} ({})", clip.Name(), clip.Path(), Mix_GetError());
        }
        // A failed load is stored as null too, so the file is not tried again and the warning
        // comes once per path.
        found = chunks.emplace(clip.Path(), chunk).first;
    }
    return found->second;
}

AudioVoice SdlAudioDevice::Play(const AudioPlayRequest& request) {
    // Numbers start at 1, which leaves 0 to mean no owner. A silent or dropped sound gets a number
    // too, and later calls on it do nothing.
    const AudioVoice voice = ++lastVoice;
    Mix_Chunk* chunk = request.clip ? ChunkOf(*request.clip) : nullptr;
    if (chunk == nullptr) {
        return voice;
    }
    const int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (!warnedFull) {
            Log::Warning("SdlAudioDevice: no free channel for '{}' ({}); sounds are dropped while all {} play",
                         request.clip->Name(), Mix_GetError(), kChannels);
            warnedFull = true;
        }
        return voice;
    }
    // The channel's earlier voice, if any, has ended: its sound is what was replaced.
    if (AudioVoice earlier = owners[static_cast<size_t>(channel)]; earlier != 0) {
        channels.erase(earlier);
    }
    owners[static_cast<size_t>(channel)] = voice;
    channels[voice] = channel;
    // A channel keeps the volume of its last sound, so each start sets it.
    Mix_Volume(channel, request.mute ? 0 : MixerVolume(request.volume));
    return voice;
}

int SdlAudioDevice::ChannelOf(AudioVoice voice) const {
    auto found = channels.find(voice);
    if (found == channels.end() || owners[static_cast<size_t>(found->second)] != voice) {
        return -1;
    }
    return found->second;
}

void SdlAudioDevice::Pause(AudioVoice voice) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Pause(channel);
    }
}

void SdlAudioDevice::Resume(AudioVoice voice) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Resume(channel);
    }
}

void SdlAudioDevice::Stop(AudioVoice voice) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        owners[static_cast<size_t>(channel)] = 0;
    }
    // Erased last, because ChannelOf needs the entry, and also when the voice no longer owns a
    // channel.
    channels.erase(voice);
}

void SdlAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

bool SdlAudioDevice::IsSounding(AudioVoice voice) const {
    const int channel = ChannelOf(voice);
    // Mix_Playing also counts paused channels, hence the second test.
    return channel >= 0 && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

} // namespace engine
