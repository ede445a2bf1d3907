// The SDL_mixer backend: one music stream and a pool of effect channels. Effects are decoded once and kept.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

constexpr const char* kTag = "Audio";

int ToMixVolume(float v, float mixGain) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * mixGain * MIX_MAX_VOLUME));
}
int MusicVolume(float v) { return ToMixVolume(v, kMusicMixGain); }
int EffectsVolume(float v) { return ToMixVolume(v, kEffectsMixGain); }

class SdlAudio final : public IAudio {
public:
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_ != nullptr) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_)
            if (chunk != nullptr) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayMusic(std::string_view path, bool loop) override {
        if (musicPath_ == path && loop_ == loop && Mix_PlayingMusic() != 0) return;  // already on
        StopMusic();
        auto file = Resources::FindAudio(path);
        if (!file) return;
        music_ = Mix_LoadMUS(file->c_str());
        if (music_ == nullptr) {
            Warn("music:" + *file, "cannot load music " + *file + ": " + Mix_GetError());
            return;
        }
        musicPath_ = std::string(path);
        loop_ = loop;
        Mix_VolumeMusic(MusicVolume(musicVolume_));
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) Log::Warn(kTag, std::string("Mix_PlayMusic: ") + Mix_GetError());
        if (paused_) Mix_PauseMusic();
    }

    void StopMusic() override {
        if (music_ == nullptr) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }

    void PlayEffect(std::string_view path) override {
        if (paused_ || effectsVolume_ <= 0.0f) return;
        auto it = chunks_.find(path);
        if (it == chunks_.end()) {
            Mix_Chunk* chunk = nullptr;
            if (auto file = Resources::FindAudio(path)) {
                chunk = Mix_LoadWAV(file->c_str());
                if (chunk == nullptr) Warn("fx:" + *file, "cannot load effect " + *file + ": " + Mix_GetError());
            }
            it = chunks_.emplace(std::string(path), chunk).first;  // a miss is remembered, not retried every tap
        }
        if (it->second == nullptr) return;
        Mix_VolumeChunk(it->second, EffectsVolume(effectsVolume_));
        Mix_PlayChannel(-1, it->second, 0);  // when all channels are busy the effect is simply dropped
    }

    void SetMusicVolume(float v) override {
        musicVolume_ = std::clamp(v, 0.0f, 1.0f);
        Mix_VolumeMusic(MusicVolume(musicVolume_));
    }

    void SetEffectsVolume(float v) override {
        effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
        Mix_Volume(-1, EffectsVolume(effectsVolume_));
    }

    void PauseAll(bool paused) override {
        paused_ = paused;
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
    void Warn(const std::string& key, const std::string& message) {
        if (warned_.insert(key).second) Log::Warn(kTag, message);
    }

    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool loop_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    // Searched with the caller's string_view: playing a decoded effect builds no string.
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::set<std::string> warned_;
};

}  // namespace

std::unique_ptr<IAudio> CreateSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn(kTag, std::string("no audio device (") + SDL_GetError() + "); sound is off");
        return CreateSilentAudio();
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warn(kTag, std::string("Mix_OpenAudio failed (") + Mix_GetError() + "); sound is off");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return CreateSilentAudio();
    }
    Mix_AllocateChannels(16);
    Log::Info(kTag, "SDL_mixer audio open");
    return std::make_unique<SdlAudio>();
}

}  // namespace eng
