#include "engine/backend/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// SDL's dummy audio driver mixes without a sound card, so this runs on any machine, as root too.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        device = SdlAudioDevice::Open(why);
        ASSERT_NE(device, nullptr) << why;
    }
    void TearDown() override {
        device.reset();
        ::unsetenv("SDL_AUDIODRIVER");
    }

    static AudioPlayRequest Request(const std::string& file, bool loop = true) {
        AudioPlayRequest request;
        request.sourceName = "Test";
        request.clip = AudioClip::FromFile(std::string(TINDLEBY_TEST_FIXTURES) + "/audio/" + file);
        request.loop = loop;
        return request;
    }

    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, VoicesPlayPauseResumeAndStop) {
    AudioVoice voice = device->Play(Request("Tone.wav"));
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->IsSounding(voice));
    device->Pause(voice);
    EXPECT_FALSE(device->IsSounding(voice));
    device->Resume(voice);
    EXPECT_TRUE(device->IsSounding(voice));
    device->SetVolume(voice, 0.25f);
    EXPECT_TRUE(device->IsSounding(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsSounding(voice));

    AudioVoice again = device->Play(Request("Tone.wav"));
    EXPECT_NE(again, voice);
    EXPECT_EQ(device->DecodedClipCount(), 1u) << "a clip's file is decoded once";
}

// A 10 ms sound, so one that ends by itself ends at once.
std::string WriteBlip(const testing_support::TempDir& folder) {
    const std::string path = (folder.Path() / "Blip.wav").string();
    const uint32_t rate = 8000;
    const uint32_t samples = 80;
    const uint32_t dataBytes = samples * 2;
    std::string bytes = "RIFF";
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(dataBytes, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        put(i % 16 < 8 ? 8000 : static_cast<uint32_t>(-8000), 2);
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A sound that ended by itself leaves its channel to the next one the mixer starts, while the source that played it
// still holds its voice; that source's late Stop or Pause (sources send one for a sound that ended) must not cut
// off the new sound that now plays there.
TEST_F(SdlAudioDeviceTest, AnOldVoiceNeverStopsTheSoundThatReusedItsChannel) {
    testing_support::TempDir folder;
    AudioPlayRequest blip;
    blip.sourceName = "Blip";
    blip.clip = AudioClip::FromFile(WriteBlip(folder));
    blip.loop = false;
    std::vector<AudioVoice> voices;
    for (int i = 0; i < SdlAudioDevice::kChannels; ++i) {
        voices.push_back(device->Play(blip));
        ASSERT_TRUE(device->IsSounding(voices.back()));
    }
    // Waits for the mixer to play them out; the bound only guards against a mixer that never does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::any_of(voices.begin(), voices.end(), [&](AudioVoice v) { return device->IsSounding(v); }) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(std::any_of(voices.begin(), voices.end(), [&](AudioVoice v) { return device->IsSounding(v); }));

    AudioVoice next = device->Play(Request("Tone.wav"));
    ASSERT_TRUE(device->IsSounding(next));
    for (AudioVoice old : voices) {
        device->Pause(old);
        device->SetVolume(old, 0);
        device->Stop(old);
    }
    EXPECT_TRUE(device->IsSounding(next));
}

TEST_F(SdlAudioDeviceTest, ClipsWithoutAPlayableFilePlaySilently) {
    AudioPlayRequest request;
    request.clip = AudioClip::Make("Nameless", 1.0f);
    AudioVoice voice = device->Play(request);
    EXPECT_NE(voice, 0u) << "the source keeps a voice and its time";
    EXPECT_FALSE(device->IsSounding(voice));
    device->Stop(voice);
}

} // namespace
} // namespace engine
