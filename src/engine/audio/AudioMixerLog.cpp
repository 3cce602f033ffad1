/*
 * Stands in for a real audio device by turning each call into an entry stamped with the current
 * frame. Play hands out the voice numbers and copies the request; the other calls go through
 * Record, and both ways end in Append, which enforces the bound. Plays and CountPlays search only
 * the entries still held, so a bounded log can forget early plays.
 */
#include "engine/audio/AudioMixerLog.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <iterator>

namespace engine {

AudioVoice AudioMixerLog::Play(const AudioPlayRequest& request) {
    AudioMixerEntry entry;
    entry.action = AudioMixerAction::Play;
    // Incremented before use, so the first voice is 1 and 0 stays free. Clear leaves the counter
    // alone, so numbers do not repeat after it.
    entry.voice = ++lastVoice;
    entry.frame = Time::FrameCount();
    entry.sourceName = request.sourceName;
    entry.clipName = request.clip ? request.clip->Name() : std::string();
    entry.oneShot = request.oneShot;
    entry.loop = request.loop;
    entry.volume = request.volume;
    entry.mute = request.mute;
    Append(std::move(entry));
    return lastVoice;
}

void AudioMixerLog::Pause(AudioVoice voice) {
    Record(AudioMixerAction::Pause, voice);
}

void AudioMixerLog::Resume(AudioVoice voice) {
    Record(AudioMixerAction::Resume, voice);
}

void AudioMixerLog::Stop(AudioVoice voice) {
    Record(AudioMixerAction::Stop, voice);
}

void AudioMixerLog::SetVolume(AudioVoice voice, float volume) {
    Record(AudioMixerAction::SetVolume, voice, volume);
}

void AudioMixerLog::Record(AudioMixerAction action, AudioVoice voice, float volume) {
    AudioMixerEntry entry;
    entry.action = action;
    entry.voice = voice;
    entry.frame = Time::FrameCount();
    entry.volume = volume;
    Append(std::move(entry));
}

void AudioMixerLog::Append(AudioMixerEntry entry) {
    if (capacity > 0 && entries.size() >= capacity) {
        // Dropping half at once spares shifting the vector on every call: at a capacity of 4096,
        // 2048 entries go and the new one makes 2049.
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2));
    }
    entries.push_back(std::move(entry));
}

std::vector<AudioMixerEntry> AudioMixerLog::Plays() const {
    std::vector<AudioMixerEntry> plays;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(plays),
                 [](const AudioMixerEntry& e) { return e.action == AudioMixerAction::Play; });
    return plays;
}

int AudioMixerLog::CountPlays(const std::string& clipName) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const AudioMixerEntry& e) {
        return e.action == AudioMixerAction::Play && e.clipName == clipName;
    }));
}

} // namespace engine
