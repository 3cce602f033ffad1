/*
 * Runs audio sources frame by frame with a recording device in place of a real one, then checks
 * what the sources told it. Making, playing or stepping a source leads to entries in the mixer
 * log, each with an action, a voice and a frame, and the tests compare these with the source's own
 * state. The mixer must be made current before a source plays, which the fixture does during
 * setup. Time moves only through the step calls, so a check made without a step in between sees
 * the same frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Done after the base setup, so the mixer is the current device whatever that setup leaves
        // in place.
        AudioDevice::SetCurrent(&mixer);
    }

    // Configured before it is attached, as a template would, so playOnAwake sees the clip.
    static AudioSource* Make(const std::string& name, AudioClipPtr clip, bool loop = false, bool playOnAwake = false) {
        auto source = std::make_unique<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        source->playOnAwake = playOnAwake;
        // AddComponent takes ownership and the result is cast back to the type made above. The raw
        // pointer is good only while its GameObject lives.
        return static_cast<AudioSource*>(GameObject::Create(name)->AddComponent(std::move(source)));
    }

    // The frame in which the device was told to stop this voice; -1 if it never was.
    int64_t StopFrame(AudioVoice voice) const {
        for (const AudioMixerEntry& entry : mixer.Entries()) {
            if (entry.action == AudioMixerAction::Stop && entry.voice == voice) {
                return entry.frame;
            }
        }
        // Frames count up from 0, so -1 cannot be mistaken for a real frame.
        return -1;
    }

    AudioMixerLog mixer;
    // 0.51 s keeps the end away from a frame boundary, so float sums cannot move it by a frame.
    AudioClipPtr chime = AudioClip::Make("Chime", 0.51f);
};

TEST_F(AudioSourceTest, ANonLoopingSourceEndsAfterItsLengthOfRealTime) {
    // A scale of 0 freezes game time and 2 doubles it; the same 31 frames in each round show that
    // sources follow real time.
    for (float timeScale : {1.0f, 0.0f, 2.0f}) {
        // Drops the previous round's entries, so that Plays()[0] is the play made in this one.
        mixer.Clear();
        Time::SetTimeScale(timeScale);
        AudioSource* source = Make("Bell", chime, false, true);
        const int64_t start = Time::FrameCount();
        ASSERT_EQ(mixer.Plays().size(), 1u) << "playOnAwake";
        // A copy, since its voice is needed after stepping has added to the log.
        const AudioMixerEntry play = mixer.Plays()[0];
        EXPECT_EQ(play.sourceName, "Bell");
        EXPECT_EQ(play.clipName, "Chime");
        EXPECT_FALSE(play.oneShot);
        EXPECT_EQ(play.frame, start);

        // The limit of 120 frames turns a source that does not end into a failure instead of an
        // endless loop.
        ASSERT_TRUE(StepUntil([&] { return !source->IsPlaying(); }, 120)) << timeScale;
        // At 60 frames a second 0.51 s is 30.6 frames, so the 31st is the first to pass the end.
        EXPECT_EQ(Time::FrameCount() - start, 31) << "time scale " << timeScale << " does not hold audio";
        EXPECT_EQ(StopFrame(play.voice), Time::FrameCount()) << "the device hears of the end";
        EXPECT_FLOAT_EQ(source->Time(), 0);
        // Removes the source before the next round, leaving one bell at a time.
        GameObject::DestroyImmediate(source->GetGameObject());
    }
}

// Starts both sources from its Update in frame 1.
class Starter : public Component {
public:
    // Not owned; the objects must outlive the first frame.
    std::vector<AudioSource*> sources;

protected:
    void Update() override {
        // The first Step makes the frame count 1, so the sources are started once and not
        // restarted later.
        if (Time::FrameCount() == 1) {
            for (AudioSource* source : sources) {
                source->Play();
            }
        }
    }
};

TEST_F(AudioSourceTest, WhenASoundEndsDoesNotDependOnUpdateOrder) {
    // Creation order matters: one source is made before the Starter and one after it, so they
    // stand on either side of the component that starts them.
    AudioSource* before = Make("Before", chime);
    auto* starter = GameObject::Create("Starter")->AddComponent<Starter>();
    AudioSource* after = Make("After", chime);
    // Must be filled before the first Step, since the Starter acts in that frame alone.
    starter->sources = {before, after};
    Step();
    ASSERT_TRUE(before->IsPlaying());
    EXPECT_FLOAT_EQ(before->Time(), 0);
    EXPECT_FLOAT_EQ(after->Time(), 0) << "not advanced in the frame it started";
    ASSERT_TRUE(StepUntil([&] { return !before->IsPlaying(); }, 120));
    // Checked without another step, so both have to end in the same frame.
    EXPECT_FALSE(after->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndPlayRestarts) {
    AudioSource* music = Make("Music", AudioClip::Make("Theme", 0.5f), true);
    music->Play();
    StepSeconds(1.25);
    EXPECT_TRUE(music->IsPlaying());
    // 1.25 s is two full rounds of 0.5 s plus 0.25 s; the tolerance is a little more than one
    // frame.
    EXPECT_NEAR(music->Time(), 0.25f, 0.02f);
    // Still one play after two rounds: the device is given the loop flag instead of a new request
    // for each round.
    ASSERT_EQ(mixer.Plays().size(), 1u);
    EXPECT_TRUE(mixer.Plays()[0].loop);

    music->Play();
    EXPECT_FLOAT_EQ(music->Time(), 0) << "Play starts over";
    EXPECT_EQ(StopFrame(mixer.Plays()[0].voice), Time::FrameCount()) << "the old voice is stopped";
    ASSERT_EQ(mixer.Plays().size(), 2u);

    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(StopFrame(mixer.Plays()[1].voice), Time::FrameCount());
}

TEST_F(AudioSourceTest, APausedSourceDoesNotAdvance) {
    AudioSource* source = Make("Bell", chime);
    source->Play();
    StepSeconds(0.25);
    source->Pause();
    const float held = source->Time();
    // Longer than the whole clip, so a source that kept counting while paused would have ended.
    StepSeconds(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), held);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.2);
    EXPECT_TRUE(source->IsPlaying()) << "0.45 s of 0.51 s played";
    // Brings the total to 0.55 s, past the end at 0.51 s.
    StepSeconds(0.1);
    EXPECT_FALSE(source->IsPlaying());

    std::vector<AudioMixerAction> actions;
    for (const AudioMixerEntry& entry : mixer.Entries()) {
        actions.push_back(entry.action);
    }
    // Resuming is a separate action, not a second Play, and the final Stop comes from the clip
    // running out.
    EXPECT_EQ(actions, (std::vector<AudioMixerAction>{AudioMixerAction::Play, AudioMixerAction::Pause,
                                                      AudioMixerAction::Resume, AudioMixerAction::Stop}));
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndStopEndsThemToo) {
    AudioSource* source = Make("Register", AudioClip::Make("Ambience", 10), true);
    source->volume = 0.8f;
    source->Play();
    // Lets the looping clip advance before the one-shots start, so that a restart would show up as
    // a time of 0 below.
    Step();
    source->PlayOneShot(AudioClip::Make("Coin", 0.2f), 0.5f);
    source->PlayOneShot(AudioClip::Make("Coin", 0.2f));

    const auto plays = mixer.Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].clipName, "Coin");
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FALSE(plays[1].loop);
    // The source's volume times the one-shot's own scale: 0.8 * 0.5. The next has no scale given
    // and plays at the full 0.8.
    EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.8f);
    EXPECT_EQ(plays[1].frame, 1);
    EXPECT_EQ(mixer.CountPlays("Coin"), 2);
    EXPECT_GT(source->Time(), 0) << "the clip goes on under the one-shots";

    StepSeconds(0.25);
    EXPECT_GT(StopFrame(plays[1].voice), 0) << "a one-shot ends after its own length";
    EXPECT_EQ(StopFrame(plays[0].voice), -1);

    // Only a one-shot left: the source still reads as playing, until Stop.
    source->Stop();
    source->PlayOneShot(AudioClip::Make("Coin", 0.2f));
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(StopFrame(mixer.Plays().back().voice), Time::FrameCount());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysOnEachEnable) {
    AudioSource* source = Make("Fountain", chime, true, true);
    Step(3);
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // No step since the object was switched off, so the stop has to be sent at once.
    EXPECT_EQ(StopFrame(mixer.Plays()[0].voice), Time::FrameCount());
    source->GetGameObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(mixer.Plays().size(), 2u);

    // Taken now because the source goes away with its object.
    const AudioVoice last = mixer.Plays().back().voice;
    GameObject::Destroy(source->GetGameObject());
    Step();
    EXPECT_EQ(StopFrame(last), Time::FrameCount()) << "destroying the object stops its sound";
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachTheDevice) {
    AudioSource* source = Make("Music", AudioClip::Make("Theme", 10), true);
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(AudioClip::Make("Coin", 5), 0.5f);
    Step();
    // These are the two plays, which already carried their volumes.
    EXPECT_EQ(mixer.Entries().size(), 2u) << "no change, nothing sent";

    source->mute = true;
    Step();
    source->mute = false;
    source->volume = 2; // reads as 1
    Step();
    std::vector<float> volumes;
    for (const AudioMixerEntry& entry : mixer.Entries()) {
        if (entry.action == AudioMixerAction::SetVolume) {
            volumes.push_back(entry.volume);
        }
    }
    // Muting sends 0 to both voices. Then 2 is read as 1, giving 1 for the clip and 1 * 0.5 for
    // the one-shot; unmuting and the new volume arrive as a single change per voice.
    EXPECT_EQ(volumes, (std::vector<float>{0, 0, 1, 0.5f}));
    EXPECT_GT(source->Time(), 0) << "a muted source keeps playing";

    // A change made just before a one-shot starts still reaches the voices already playing.
    mixer.Clear();
    source->volume = 0.25f;
    // If starting this voice marked the new volume as already sent, the older voices would stay at
    // the old level.
    source->PlayOneShot(AudioClip::Make("Coin", 5));
    Step();
    ASSERT_FALSE(mixer.Entries().empty());
    // Voices are numbered from 1 and the music was the first to play. The number is written out
    // because clearing the log has removed its entry.
    const AudioVoice musicVoice = 1;
    bool musicTold = false;
    for (const AudioMixerEntry& entry : mixer.Entries()) {
        musicTold = musicTold ||
                    (entry.action == AudioMixerAction::SetVolume && entry.voice == musicVoice && entry.volume == 0.25f);
    }
    EXPECT_TRUE(musicTold);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrOnADisabledSourceWarnsAndPlaysNothing) {
    AudioSource* empty = Make("Empty", nullptr);
    AudioSource* disabled = Make("Disabled", chime);
    // Disables the component alone and leaves its object active.
    disabled->SetEnabled(false);
    LogCapture log;
    empty->Play();
    empty->PlayOneShot(nullptr);
    disabled->Play();
    disabled->PlayOneShot(chime);
    // One warning for each of the four calls, so neither cause is skipped nor reported twice.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4u);
    EXPECT_TRUE(log.Contains("PlayOneShot without a clip"));
    EXPECT_TRUE(log.Contains("disabled source"));
    EXPECT_TRUE(mixer.Entries().empty());
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_FALSE(disabled->IsPlaying());
}

TEST_F(AudioSourceTest, ASilentClipEndsAtOnceEvenWhenLooping) {
    LogCapture log;
    // Three bytes match no known format and give a clip of length 0, so a loop would have no
    // length to wrap around.
    auto broken = AudioClip::FromBytes("Broken", std::vector<uint8_t>{1, 2, 3});
    AudioSource* source = Make("Radio", broken, true);
    source->Play();
    Step(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioMixerLogTest, ABoundedLogDropsTheOlderHalfWhenFull) {
    AudioMixerLog log(4);
    AudioPlayRequest request;
    request.clip = AudioClip::Make("Tick", 1);
    // The fifth play finds the log full with voices 1 to 4. The older two are dropped and 5 is
    // added, leaving 3, 4 and 5; numbering goes on despite the loss.
    for (int i = 0; i < 5; ++i) {
        log.Play(request);
    }
    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries().front().voice, 3u);
    EXPECT_EQ(log.Entries().back().voice, 5u);
}

} // namespace
} // namespace engine
