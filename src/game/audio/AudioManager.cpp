/*
 * Plays music and effects through one source per AudioName and channel, with clips and sources
 * cached in separate maps for the two channels. A play call first has KeepClip store the clip,
 * then GetAudioSource finds or builds the source; a new source needs that order, as its clip is
 * looked up in the map. The mute flags are read from the save on awake, and each fetch writes
 * mute, volume and loop to the source again. loopingSfx remembers which effects were started as
 * loops, so that a later single play can end them.
 */
#include "game/audio/AudioManager.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/data/ConstInfoGameData.h"
#include "foundation/data/ConstInfoKey.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/save/Const.h"
#include "foundation/save/SaveManager.h"
#include "foundation/util/ExtensionUtil.h"

#include <string>

const engine::FieldList<AudioManager>& AudioManager::Fields() {
    static const engine::FieldList<AudioManager> list;
    return list;
}

void AudioManager::OnAwake() {
    bgmClipsDic.clear();
    sfxClipsDic.clear();
    bgmSourceDic.clear();
    sfxSourceDic.clear();
    loopingSfx.clear();
    // The save holds "is on" while the fields hold "is mute", hence the negation; with nothing
    // saved, the default of true leaves both channels audible.
    isMuteBGM = !SaveManager::GetBool(Const::Save::IsOnBGM, true);
    isMuteSFX = !SaveManager::GetBool(Const::Save::IsOnSoundEffect, true);
}

engine::AudioClipPtr AudioManager::KeepClip(ClipMap& clips, AudioName audioName) {
    if (auto found = clips.find(audioName); found != clips.end()) {
        return found->second;
    }
    engine::AudioClipPtr clip = ResourceLoader::LoadAudio(audioName);
    // A failed load is not stored, so the next request for the name tries again and no null clip
    // enters the map here.
    if (clip) {
        clips.emplace(audioName, clip);
    }
    return clip;
}

void AudioManager::PlayBGM(AudioName audioName, bool isLoop, bool isForce) {
    // The other tracks are paused, not stopped, so each keeps its position for a later return. The
    // requested name is skipped, which lets a track that is already playing run on.
    for (const auto& [sourceName, source] : bgmSourceDic) {
        if (sourceName != audioName && source && source->IsPlaying()) {
            source->Pause();
        }
    }
    engine::AudioSource* source = LoadBGM(audioName, isLoop);
    if (source == nullptr) {
        return;
    }
    if (!isForce) {
        if (source->IsPlaying()) {
            return;
        }
        // Music paused by a change of chapter goes on where it stopped rather than from its first bar.
        source->UnPause();
        // A source with nothing to resume is still silent after UnPause and falls through to Play.
        if (source->IsPlaying()) {
            return;
        }
    }
    source->Play();
}

void AudioManager::PlaySound(AudioName audioName, bool isLoop) {
    engine::AudioClipPtr clip = KeepClip(sfxClipsDic, audioName);
    if (!clip) {
        return;
    }
    engine::AudioSource* source = GetAudioSource(audioName, isLoop, isMuteSFX, false);
    if (source == nullptr) {
        return;
    }
    if (isLoop) {
        source->Stop();
        source->Play();
        loopingSfx.insert(audioName);
        return;
    }
    // Only a loop is stopped: single plays overlap, so a quick second tap does not cut the first one off.
    if (loopingSfx.erase(audioName) > 0) {
        source->Stop();
    }
    source->PlayOneShot(clip);
}

void AudioManager::PlaySound(const engine::AudioClipPtr& clip, bool isLoop) {
    if (!clip) {
        return;
    }
    std::optional<AudioName> audioName = engine::EnumFromName<AudioName>(clip->Name());
    if (!audioName) {
        return;
    }
    // A clip already kept for the name stays, so the one passed in is used only when the name has
    // none yet. Storing it first spares the other overload a load by name.
    sfxClipsDic.try_emplace(*audioName, clip);
    PlaySound(*audioName, isLoop);
}

void AudioManager::SetMuteBGM(bool isMute) {
    // Reaches the sources that exist now, so running music changes at once; sources fetched later
    // take the flag through LoadBGM.
    for (const auto& [sourceName, source] : bgmSourceDic) {
        if (source) {
            source->mute = isMute;
        }
    }
    isMuteBGM = isMute;
}

void AudioManager::SetMuteSFX(bool isMute) {
    isMuteSFX = isMute;
}

engine::AudioSource* AudioManager::LoadBGM(AudioName audioName, bool isLoop) {
    if (!KeepClip(bgmClipsDic, audioName)) {
        return nullptr;
    }
    return GetAudioSource(audioName, isLoop, isMuteBGM, true);
}

engine::AudioSource* AudioManager::GetAudioSource(AudioName audioName, bool isLoop, bool isMute, bool isBGM) {
    SourceMap& sources = isBGM ? bgmSourceDic : sfxSourceDic;
    engine::AudioSource* source = nullptr;
    if (auto found = sources.find(audioName); found != sources.end()) {
        // The reference can come back null although the name has an entry; such a source is built
        // anew below.
        source = found->second.Get();
    }
    if (source == nullptr) {
        ClipMap& clips = isBGM ? bgmClipsDic : sfxClipsDic;
        auto clip = clips.find(audioName);
        if (clip == clips.end()) {
            engine::Log::Error("AudioManager: no clip kept for {}", engine::EnumToName(audioName));
            return nullptr;
        }
        source = CreateAudioSource(audioName, clip->second);
        // Overwrites a stale entry for the name; a plain emplace would keep the old reference, and
        // every later fetch would build another child.
        sources.insert_or_assign(audioName, engine::Ref<engine::AudioSource>(source));
    }
    source->mute = isMute;
    source->volume = Dataset::ConstInfoGameData::GetValue(isBGM ? Dataset::ConstInfoKey::BgmVolume
                                                                : Dataset::ConstInfoKey::SfxVolume);
    source->loop = isLoop;
    return source;
}

engine::AudioSource* AudioManager::CreateAudioSource(AudioName audioName, engine::AudioClipPtr clip) {
    engine::GameObject* child = engine::GameObject::Create(std::string(engine::EnumToName(audioName)), GetTransform());
    Utils::ExtensionUtil::Reset(child->GetTransform());
    auto* source = child->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    return source;
}
