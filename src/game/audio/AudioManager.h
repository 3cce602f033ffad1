#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "foundation/resources/AudioName.h"
#include "foundation/util/SingletonBehaviour.h"

#include <set>
#include <string_view>
#include <unordered_map>

namespace engine {
class AudioSource;
} // namespace engine

// The game's music and sound effects, on two channels that the settings switch on and off. Every AudioName gets
// its own source per channel, a child object named after it, made on first use and kept for the manager's life.
// Placed in the main scene; survives scene loads. Main thread only.
class AudioManager : public Utils::SingletonBehaviour<AudioManager> {
public:
    std::string_view TypeName() const override { return "AudioManager"; }
    static const engine::FieldList<AudioManager>& Fields();

    // Pauses every other music that plays, then plays this one. Without isForce, music that plays goes on and
    // music that was paused goes on from where it stopped; otherwise it starts from the beginning.
    void PlayBGM(AudioName audioName, bool isLoop, bool isForce);
    // A loop replaces whatever the name's source played. A single play sounds over the name's earlier single
    // plays, so two quick taps are both heard; it ends a loop of the same name.
    void PlaySound(AudioName audioName, bool isLoop);
    // Plays the clip under the AudioName its name spells (exactly); a clip of another name plays nothing.
    void PlaySound(const engine::AudioClipPtr& clip, bool isLoop);

    void SetMuteBGM(bool isMute);
    // Effect sources take the flag the next time each plays.
    void SetMuteSFX(bool isMute);
    bool IsMuteBGM() const { return isMuteBGM; }
    bool IsMuteSFX() const { return isMuteSFX; }

    // The music source of the name with its clip; null when the name has no clip.
    engine::AudioSource* LoadBGM(AudioName audioName, bool isLoop);
    // The name's source in the channel, made when missing; each fetch sets its mute, the channel's volume and
    // the loop flag. Null when the channel keeps no clip for the name.
    engine::AudioSource* GetAudioSource(AudioName audioName, bool isLoop, bool isMute, bool isBGM);
    // A new child named after the name, placed at the manager's origin, holding a source of the clip that does
    // not play by itself.
    engine::AudioSource* CreateAudioSource(AudioName audioName, engine::AudioClipPtr clip);

protected:
    void OnAwake() override;

private:
    using ClipMap = std::unordered_map<AudioName, engine::AudioClipPtr>;
    using SourceMap = std::unordered_map<AudioName, engine::Ref<engine::AudioSource>>;

    // The kept clip of the name in the channel, loaded on first ask; null when it has none.
    engine::AudioClipPtr KeepClip(ClipMap& clips, AudioName audioName);

    ClipMap bgmClipsDic;
    ClipMap sfxClipsDic;
    SourceMap bgmSourceDic;
    SourceMap sfxSourceDic;
    std::set<AudioName> loopingSfx; // effect sources last started as a loop
    bool isMuteBGM = false;
    bool isMuteSFX = false;
};
