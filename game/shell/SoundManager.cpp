#include "game/shell/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/PersistenDataHelper.h"

void SoundManager::Awake() {
    if (!instance) instance = this;
    isSound = !PersistenDataHelper::ReadBool(kSoundKey, false);
    isMusic = !PersistenDataHelper::ReadBool(kMusicKey, false);
}

void SoundManager::Start() {
    if (instance != this) return;
    if (!musicSource.clip.empty() && eng::Resources::HasAudio(musicSource.clip)) {
        eng::Audio().PlayMusic(musicSource.clip, true);
        musicSource.playing = true;
    } else {
        eng::Log::Warn("Sound", "no music track \"" + musicSource.clip + "\"");
    }
    started_ = true;
    TurnMusic(true);
    TurnSound(true);
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::TurnSound(bool noChange) {
    if (!noChange) isSound = !isSound;
    PersistenDataHelper::SetInt(kSoundKey, isSound ? 0 : 1);
}

void SoundManager::TurnMusic(bool noChange) {
    if (!noChange) isMusic = !isMusic;
    PersistenDataHelper::SetInt(kMusicKey, isMusic ? 0 : 1);
    musicSource.mute = !isMusic;
    ApplyMusic();
    // A run that started muted may never have started the track (the launch screen only starts it when
    // music is on): switching music on starts it, and leaves a track that is already playing alone.
    if (!noChange && isMusic && started_ && !musicSource.clip.empty() && eng::Resources::HasAudio(musicSource.clip)) {
        eng::Audio().PlayMusic(musicSource.clip, true);
        musicSource.playing = true;
    }
}

void SoundManager::ApplyMusic() { eng::Audio().SetMusicVolume(musicSource.mute ? 0.0f : 1.0f); }

bool SoundManager::PlaySingle(std::string_view clip, float vol) {
    if (isPaused || !isSound || clip.empty()) return false;
    if (!eng::Resources::HasAudio(clip)) return false;
    eng::Audio().SetEffectsVolume(vol);
    eng::Audio().PlayEffect(clip);
    return true;
}

void SoundManager::PlayBoardEffect(std::string_view name) {
    SoundManager* sm = instance;
    if (!sm) return;
    if (name == "box") sm->PlayClickBox();
    else if (name == "prize") sm->PlayClickPrize();
    else if (name == "coin") sm->PlayClickCollectCoin();
    else if (name == "chest") sm->PlayClickSpawnBox();
    else sm->PlaySingle(std::string("Audio/") + std::string(name), 1);
}

void SoundManager::ChangeMusicState(bool paused) {
    isPaused = paused;
    eng::Audio().PauseAll(paused);
}

void SoundManager::OnApplicationPause(bool paused) { ChangeMusicState(paused); }

void SoundManager::OnApplicationFocus(bool focused) { ChangeMusicState(!focused); }
