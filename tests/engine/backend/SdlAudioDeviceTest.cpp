#include "engine/backend/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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

// A finished sound frees its channel for the next; the old voice's late Stop (sources send one for a sound that
// ended by itself) must not cut off the new sound that now plays there.
TEST_F(SdlAudioDeviceTest, AnOldVoiceNeverStopsTheSoundThatReusedItsChannel) {
    std::vector<AudioVoice> voices;
    for (int i = 0; i < SdlAudioDevice::kChannels; ++i) {
        voices.push_back(device->Play(Request("Tone.wav")));
    }
    device->Stop(voices[3]); // frees exactly one channel
    AudioVoice next = device->Play(Request("Tone.wav"));
    ASSERT_TRUE(device->IsSounding(next));
    device->Stop(voices[3]);
    device->Pause(voices[3]);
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
