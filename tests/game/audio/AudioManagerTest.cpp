/*
 * Runs the audio manager against a mixer that logs instead of sounding, then compares the log and
 * the state of the sources with what each call should cause. A play entry carries a voice, and the
 * tests use that voice to follow one sound through its later stops, pauses, resumes and volume
 * changes. Clips advance as a test steps frames, so the lengths and positions checked are in game
 * time. Most tests create a bare manager on a new object; the last takes the one in the main
 * scene.
 */
#include "game/audio/AudioManager.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixerLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/data/TableContainer.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "game/GameFixture.h"
#include "support/ContentCopy.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::AudioMixerAction;
using engine::AudioMixerEntry;

// A manager on the shipped sounds and tables, recording what it plays. Volumes in the constants table: music 0.5,
// effects 0.7.
class AudioManagerTest : public testing_support::GameFixture {
protected:
    // The order matters: the base fixture comes first, then the recording device, then the tables.
    // The manager's volumes come from those tables, so they must be loaded before a test makes a
    // manager.
    void SetUp() override {
        GameFixture::SetUp();
        engine::AudioDevice::SetCurrent(&mixer);
        ASSERT_TRUE(Table::TableContainer::This().Initialize());
    }
    // The base fixture goes down while the mixer is still the current device, so whatever it ends
    // there still has a device to report to. The pointer is cleared afterwards because the mixer
    // is a member and dies with this fixture.
    void TearDown() override {
        GameFixture::TearDown();
        engine::AudioDevice::SetCurrent(nullptr);
    }

    // The new object belongs to the engine, so callers never delete the pointer. A test that needs
    // the manager gone before its end has to destroy the game object.
    static AudioManager* MakeManager() {
        return engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    }

    // The sources under the manager by child name; a name twice means a second source for one name.
    static std::multimap<std::string, engine::AudioSource*> Sources(const AudioManager& manager) {
        std::multimap<std::string, engine::AudioSource*> sources;
        engine::Transform* root = manager.GetTransform();
        // Looks at direct children, which is where the manager hangs its sources; anything nested
        // deeper would not be counted.
        for (int i = 0; i < root->ChildCount(); ++i) {
            engine::GameObject* child = root->GetChild(i)->GetGameObject();
            sources.emplace(child->Name(), child->GetComponent<engine::AudioSource>());
        }
        return sources;
    }

    // Voice 0 stands for any voice. The entries are copied, so a result taken before a later call
    // does not show what that call logged and has to be fetched again.
    std::vector<AudioMixerEntry> Entries(AudioMixerAction action, engine::AudioVoice voice = 0) const {
        std::vector<AudioMixerEntry> found;
        for (const AudioMixerEntry& entry : mixer.Entries()) {
            if (entry.action == action && (voice == 0 || entry.voice == voice)) {
                found.push_back(entry);
            }
        }
        return found;
    }

    // Keeps the order of the log, so index 0 is the oldest play of the clip and back() the newest.
    // Like Entries, it returns a snapshot.
    std::vector<AudioMixerEntry> PlaysOf(const std::string& clipName) const {
        std::vector<AudioMixerEntry> found;
        for (const AudioMixerEntry& entry : mixer.Plays()) {
            if (entry.clipName == clipName) {
                found.push_back(entry);
            }
        }
        return found;
    }

    // Declared in the fixture so that it outlives the managers a test makes; the engine holds just
    // a plain pointer to it between SetUp and TearDown.
    engine::AudioMixerLog mixer;
};

TEST_F(AudioManagerTest, EachNameGetsOneSourcePerChannel) {
    AudioManager* manager = MakeManager();
    manager->PlaySound(AudioName::EarnCoin, false);
    manager->PlaySound(AudioName::EarnCoin, false);
    manager->PlaySound(AudioName::Button_Default, false);
    manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
    manager->PlayBGM(AudioName::BGM_Chapter1, true, true);
    manager->PlaySound(AudioName::BGM_Chapter1, false); // the same name on the other channel

    // Six calls should leave four sources: one for the two coin plays, one for the button, one for
    // the two music plays and one for the same music name played as an effect.
    auto sources = Sources(*manager);
    EXPECT_EQ(sources.count("EarnCoin"), 1u);
    EXPECT_EQ(sources.count("Button_Default"), 1u);
    EXPECT_EQ(sources.count("BGM_Chapter1"), 2u) << "one music and one effect source";
    EXPECT_EQ(sources.size(), 4u);

    engine::AudioSource* music = manager->LoadBGM(AudioName::BGM_Chapter1, true);
    engine::AudioSource* coin = manager->GetAudioSource(AudioName::EarnCoin, false, false, false);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(coin, nullptr);
    // The lookup with its flags false gives the effect source, so it must differ from the music
    // source although both carry the same name.
    EXPECT_NE(music, manager->GetAudioSource(AudioName::BGM_Chapter1, false, false, false));
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FLOAT_EQ(coin->volume, 0.7f);
    EXPECT_FALSE(coin->playOnAwake);
    EXPECT_EQ(coin->clip->Name(), "EarnCoin");
    engine::Vector3 at = coin->GetTransform()->LocalPosition();
    EXPECT_EQ(at, (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(coin->GetTransform()->LocalScale(), (engine::Vector3{1, 1, 1}));
}

// A fault of the original: every play stopped the name's source first, so a second coin sound cut the first.
TEST_F(AudioManagerTest, TwoQuickPlaysOfOneEffectOverlap) {
    AudioManager* manager = MakeManager();
    manager->PlaySound(AudioName::EarnCoin, false);
    // Two frames are about 0.03 s, far inside the 0.23 s clip, so the first coin is still sounding
    // when the second starts.
    Step(2);
    manager->PlaySound(AudioName::EarnCoin, false);
    auto plays = PlaysOf("EarnCoin");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot);
    EXPECT_TRUE(Entries(AudioMixerAction::Stop, plays[0].voice).empty())
        << "the second play stopped the first one before it ended";
    // Half a second is 30 frames, enough for the first voice to reach its own end and log its
    // stop.
    StepSeconds(0.5);
    auto stops = Entries(AudioMixerAction::Stop, plays[0].voice);
    ASSERT_EQ(stops.size(), 1u) << "the first sound ends by itself";
    // 0.23 s is 13.8 frames, so a stop 13 or more frames after the play is the clip running out
    // and not a cut by the second play.
    EXPECT_GE(stops[0].frame - plays[0].frame, 13) << "0.23 s at 60 frames a second";
}

TEST_F(AudioManagerTest, ALoopedEffectIsReplacedAndEndedByASinglePlay) {
    AudioManager* manager = MakeManager();
    manager->PlaySound(AudioName::GachaOpen, true);
    // The second looped play has to stop the first voice before starting its own; without that
    // stop two endless loops would sound together.
    manager->PlaySound(AudioName::GachaOpen, true);
    auto loops = PlaysOf("GachaOpen");
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_TRUE(loops[1].loop);
    EXPECT_EQ(Entries(AudioMixerAction::Stop, loops[0].voice).size(), 1u) << "a loop restarts, never doubles";

    // Asking for the sound once must end the running loop, or the loop would go on beneath the
    // single play with nothing left to stop it.
    manager->PlaySound(AudioName::GachaOpen, false);
    EXPECT_EQ(Entries(AudioMixerAction::Stop, loops[1].voice).size(), 1u);
    auto plays = PlaysOf("GachaOpen");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[2].oneShot);
    // A loop would still be playing after any wait, so silence after two seconds shows that just
    // the single play was left and that it ended.
    StepSeconds(2);
    EXPECT_FALSE(manager->GetAudioSource(AudioName::GachaOpen, false, false, false)->IsPlaying());
}

// A fault of the original: music paused by a chapter change started again from its first bar when the player
// came back to that chapter.
TEST_F(AudioManagerTest, PausedMusicGoesOnWhereItStopped) {
    AudioManager* manager = MakeManager();
    manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
    StepSeconds(2);
    manager->PlayBGM(AudioName::BGM_Chapter2, true, false);
    // Loading hands back the source that already exists without starting it, which lets the test
    // read the paused position.
    engine::AudioSource* first = manager->LoadBGM(AudioName::BGM_Chapter1, true);
    const float pausedAt = first->Time();
    EXPECT_NEAR(pausedAt, 2, 0.05);
    EXPECT_FALSE(first->IsPlaying());
    // The voice of the first play is kept so that the pause and the resume can both be tied to the
    // same sound.
    const engine::AudioVoice firstVoice = PlaysOf("BGM_Chapter1").at(0).voice;
    EXPECT_EQ(Entries(AudioMixerAction::Pause, firstVoice).size(), 1u);

    // If paused music kept running, its position would read about 3 here and not about 2.
    StepSeconds(1);
    EXPECT_NEAR(first->Time(), pausedAt, 1e-4) << "paused music does not advance";
    manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
    // A resume is logged as its own action and not as a play, so a count still at one proves the
    // music did not restart.
    EXPECT_EQ(PlaysOf("BGM_Chapter1").size(), 1u) << "the music started again from the beginning";
    EXPECT_EQ(Entries(AudioMixerAction::Resume, firstVoice).size(), 1u);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_NEAR(first->Time(), pausedAt, 1e-4);
    EXPECT_FALSE(manager->LoadBGM(AudioName::BGM_Chapter2, true)->IsPlaying()) << "the other chapter's music pauses";
}

TEST_F(AudioManagerTest, PlayingMusicGoesOnUnlessForced) {
    AudioManager* manager = MakeManager();
    manager->PlayBGM(AudioName::BGM_Chapter3, true, false);
    StepSeconds(1);
    manager->PlayBGM(AudioName::BGM_Chapter3, true, false);
    EXPECT_EQ(PlaysOf("BGM_Chapter3").size(), 1u);
    engine::AudioSource* music = manager->LoadBGM(AudioName::BGM_Chapter3, true);
    // A position beyond 0.9 after one second shows that the repeated call neither rewound nor
    // paused the music.
    EXPECT_GT(music->Time(), 0.9f);

    manager->PlayBGM(AudioName::BGM_Chapter3, true, true);
    auto plays = PlaysOf("BGM_Chapter3");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(music->Time(), 0) << "forced music starts from the beginning";

    // Music that played to its end (not looping) is started again.
    manager->PlayBGM(AudioName::BGM_Chapter1, false, false);
    // The wait has to be longer than the shipped Chapter1 clip, or the next call would find the
    // music still playing and leave it alone.
    StepSeconds(4.5);
    manager->PlayBGM(AudioName::BGM_Chapter1, false, false);
    EXPECT_EQ(PlaysOf("BGM_Chapter1").size(), 2u);
}

TEST_F(AudioManagerTest, ChannelsSwitchOffAndOn) {
    AudioManager* manager = MakeManager();
    manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
    Step();
    engine::AudioSource* music = manager->LoadBGM(AudioName::BGM_Chapter1, true);
    // Taken once and used again after unmuting, so the volume checks follow the original voice and
    // would miss a restarted one.
    const engine::AudioVoice voice = PlaysOf("BGM_Chapter1").at(0).voice;

    manager->SetMuteBGM(true);
    EXPECT_TRUE(manager->IsMuteBGM());
    EXPECT_TRUE(music->mute);
    // The source's new volume is looked for in the mixer after a frame has run, not right after
    // the mute call.
    Step();
    auto volumes = Entries(AudioMixerAction::SetVolume, voice);
    ASSERT_FALSE(volumes.empty());
    EXPECT_FLOAT_EQ(volumes.back().volume, 0) << "muted music is silent";
    EXPECT_TRUE(music->IsPlaying()) << "and keeps its place";

    manager->PlayBGM(AudioName::BGM_Chapter2, true, false);
    EXPECT_TRUE(PlaysOf("BGM_Chapter2").at(0).mute) << "music started while the channel is off is muted";

    manager->SetMuteBGM(false);
    // Chapter2 paused this music when it started, so unmuting alone would not bring it back; it
    // has to be asked for again.
    manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
    Step();
    volumes = Entries(AudioMixerAction::SetVolume, voice);
    EXPECT_FLOAT_EQ(volumes.back().volume, 0.5f) << "switching music on makes it heard again";
    EXPECT_EQ(PlaysOf("BGM_Chapter1").size(), 1u) << "the music resumed rather than restarted";
    EXPECT_TRUE(music->IsPlaying());

    manager->SetMuteSFX(true);
    manager->PlaySound(AudioName::Button_Default, false);
    manager->PlaySound(AudioName::EarnCoin, false);
    // The music played earlier was logged unmuted, so the check is limited to the two effect
    // names.
    for (const AudioMixerEntry& play : mixer.Plays()) {
        if (play.clipName == "Button_Default" || play.clipName == "EarnCoin") {
            EXPECT_TRUE(play.mute) << play.clipName << " sounded with effects off";
        }
    }
    manager->SetMuteSFX(false);
    manager->PlaySound(AudioName::Button_Default, false);
    // The first button play was muted and is still in the log, so the newest entry is the one to
    // check.
    EXPECT_FALSE(PlaysOf("Button_Default").back().mute);
    EXPECT_FLOAT_EQ(PlaysOf("Button_Default").back().volume, 0.7f);
}

// The store flags say whether a setting is written before the manager exists. The On flags are
// both the value written and the result expected; with nothing written they state the default.
struct StoredSettingsCase {
    const char* name;
    bool storeBgm;
    bool storeSfx;
    bool bgmOn;
    bool sfxOn;
};

TEST_F(AudioManagerTest, StoredSettingsMuteTheChannelsFromTheFirstPlay) {
    const StoredSettingsCase cases[] = {
        {"nothing stored: both on", false, false, true, true},
        {"music off", true, false, false, true},
        {"effects off", false, true, true, false},
        {"both off", true, true, false, false},
    };
    for (const StoredSettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved values last from one pass to the next, so both keys are removed before a case
        // stores its own.
        SaveManager::DeleteKey(Const::Save::IsOnBGM);
        SaveManager::DeleteKey(Const::Save::IsOnSoundEffect);
        if (c.storeBgm) {
            SaveManager::SetBool(Const::Save::IsOnBGM, c.bgmOn);
        }
        if (c.storeSfx) {
            SaveManager::SetBool(Const::Save::IsOnSoundEffect, c.sfxOn);
        }
        // Without clearing the log, at(0) below would find the play of an earlier case.
        mixer.Clear();
        engine::GameObject* object = engine::GameObject::Create("AudioManager");
        // The settings must be stored by now, because the mute state is checked straight after the
        // component is added.
        auto* manager = object->AddComponent<AudioManager>();
        EXPECT_EQ(manager->IsMuteBGM(), !c.bgmOn);
        EXPECT_EQ(manager->IsMuteSFX(), !c.sfxOn);
        manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
        manager->PlaySound(AudioName::EarnCoin, false);
        EXPECT_EQ(PlaysOf("BGM_Chapter1").at(0).mute, !c.bgmOn);
        EXPECT_EQ(PlaysOf("EarnCoin").at(0).mute, !c.sfxOn);
        // Destroyed at once because no frame runs between passes, and the next pass needs to be
        // the one manager present.
        engine::GameObject::DestroyImmediate(object);
    }
}

TEST_F(AudioManagerTest, AClipPlaysUnderTheNameItSpells) {
    AudioManager* manager = MakeManager();
    manager->PlaySound(engine::AudioClip::Make("EarnCoin", 0.2f), false);
    auto plays = PlaysOf("EarnCoin");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sourceName, "EarnCoin");

    // The match is exact in case, so earncoin is not EarnCoin. With an unknown name and an empty
    // clip, these three calls must add neither a play nor a source.
    manager->PlaySound(engine::AudioClip::Make("earncoin", 0.2f), false);
    manager->PlaySound(engine::AudioClip::Make("Fanfare", 0.2f), false);
    manager->PlaySound(engine::AudioClipPtr{}, false);
    EXPECT_EQ(mixer.Plays().size(), 1u) << "a clip whose name is no sound name plays nothing";
    EXPECT_EQ(Sources(*manager).size(), 1u);

    // A clip given for a name that has none kept yet becomes that name's clip.
    manager->PlaySound(engine::AudioClip::Make("UnlockBox", 0.3f), false);
    // The length 0.3 is that of the clip passed in, which shows it was kept and not replaced by
    // the shipped sound of that name.
    EXPECT_FLOAT_EQ(manager->GetAudioSource(AudioName::UnlockBox, false, false, false)->clip->Length(), 0.3f);
}

TEST_F(AudioManagerTest, ANameWithoutAClipPlaysNothing) {
    testing_support::ContentCopy content;
    content.Remove("Sounds/BGM_Chapter3.wav");
    content.Remove("Sounds/Product_Click.wav");
    engine::Resources::SetContentRoot(content.Path());
    ResourceLoader::ResetCache(); // its answers outlive a change of folder
    AudioManager* manager = MakeManager();
    manager->PlayBGM(AudioName::BGM_Chapter1, true, false);
    manager->PlayBGM(AudioName::BGM_Chapter3, true, false);
    // The old music must stop even though the new one has no clip, or the previous chapter's music
    // would carry on in the wrong chapter.
    EXPECT_FALSE(manager->LoadBGM(AudioName::BGM_Chapter1, true)->IsPlaying()) << "the other music still pauses";
    EXPECT_EQ(manager->LoadBGM(AudioName::BGM_Chapter3, true), nullptr);
    manager->PlaySound(AudioName::Product_Click, false);
    EXPECT_EQ(PlaysOf("BGM_Chapter3").size() + PlaysOf("Product_Click").size(), 0u);
    EXPECT_EQ(Sources(*manager).count("Product_Click"), 0u);
    // The shipped folder is put back while the copy is still in scope, and the cache is emptied
    // again so that the missing sounds are not remembered by later tests. The checks above are
    // EXPECTs, which do not leave the test early.
    engine::Resources::SetContentRoot(TINDLEBY_CONTENT_DIR);
    ResourceLoader::ResetCache();
}

TEST_F(AudioManagerTest, TheMainSceneHoldsOneManagerThatOutlivesSceneLoads) {
    LoadMain();
    Step();
    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    // A reference can tell whether its object still lives, which a plain pointer cannot after the
    // second load.
    engine::Ref<AudioManager> held = manager;
    manager->PlaySound(AudioName::Button_Default, false);
    LoadMain();
    Step(2);
    EXPECT_TRUE(held.IsAlive());
    EXPECT_EQ(AudioManager::Instance(), held.Get()) << "the second scene's copy gave way to the first";
    EXPECT_EQ(Sources(*held).count("Button_Default"), 1u) << "sources are kept across loads";
}

} // namespace
