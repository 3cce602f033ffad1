#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixerLog.h"

namespace engine {
namespace {

AudioDevice* installed = nullptr;

} // namespace

AudioDevice& AudioDevice::Current() {
    if (installed != nullptr) {
        return *installed;
    }
    // Bounded: a headless run may play sounds for hours and nobody reads this log back.
    static AudioMixerLog headless(4096);
    return headless;
}

void AudioDevice::SetCurrent(AudioDevice* device) {
    installed = device;
}

} // namespace engine
