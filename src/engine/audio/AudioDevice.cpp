#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioMixerLog.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

AudioDevice* installed = nullptr;

AudioMixerLog& Headless() {
    // Bounded: a headless run may play sounds for hours and nobody reads this log back.
    static AudioMixerLog headless(4096);
    return headless;
}

// A device installed by a run (or a test) is gone with it.
const bool registered = Runtime::RegisterReset(
    "AudioDevice",
    [] {
        installed = nullptr;
        Headless().Clear();
    },
    Runtime::Phase::Engine);

} // namespace

AudioDevice& AudioDevice::Current() {
    return installed != nullptr ? *installed : Headless();
}

void AudioDevice::SetCurrent(AudioDevice* device) {
    installed = device;
}

} // namespace engine
