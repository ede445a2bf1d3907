#pragma once
// Music loop and one-shot effects. The SDL backend plays through the sound card (SDL's audio device, our
// own mix: engine/audio/Mixer.h); the silent backend records what it was asked to play (tests read it). Paths are resource paths ("Audio/coin").
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class IAudio {
public:
    virtual ~IAudio() = default;
    virtual void PlayMusic(std::string_view path, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayEffect(std::string_view path) = 0;
    virtual void SetMusicVolume(float volume01) = 0;
    virtual void SetEffectsVolume(float volume01) = 0;
    virtual void PauseAll(bool paused) = 0;
    // Called once a frame (hands over a backend opened in the background).
    virtual void Poll() {}
};

// Headroom of the mix: at full volume the sound card gets the music at kMusicMixGain and each effect at
// kEffectsMixGain of its own level, so a full-scale effect over full-scale music stays below full scale.
// The game's sounds are normalised to a common loudness (tools/sound/make_sounds.sh).
inline constexpr float kMusicMixGain = 0.35f;
inline constexpr float kEffectsMixGain = 0.6f;

// The process-wide audio backend (silent until the app installs another).
IAudio& Audio();
void SetAudio(std::unique_ptr<IAudio> backend);
// Opens the SDL backend; falls back to the silent one (and logs) when no device can be opened.
std::unique_ptr<IAudio> CreateSdlAudio();
std::unique_ptr<IAudio> CreateSilentAudio();
// Opens a backend with `open` on its own thread so that a slow or missing sound device never holds up a
// frame: effects asked for before it is ready are dropped, the music and volumes wait for it.
std::unique_ptr<IAudio> CreateAsyncAudio(std::function<std::unique_ptr<IAudio>()> open);

// The silent backend's record, for tests.
struct SilentAudioLog {
    std::vector<std::string> effects;  // the most recent effects (at most a few thousand)
    std::string music;
    bool musicPlaying = false;
    bool musicLoop = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool paused = false;
};
const SilentAudioLog* GetSilentAudioLog();  // null when the current backend is not the silent one

}  // namespace eng
