// The SDL backend: SDL's audio device with our own mix (Mixer): one music stream, decoded as it plays
// (OGG Vorbis with stb_vorbis), and a pool of effect voices. Effects (WAV, or OGG) are decoded once, at the
// device's format, and kept. No codec library beyond these is loaded.
#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY  // the decoder itself is Debian's libstb
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

constexpr const char* kTag = "Audio";
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFrames = 1024;

float MusicGain(float v) { return std::clamp(v, 0.0f, 1.0f) * kMusicMixGain; }
float EffectsGain(float v) { return std::clamp(v, 0.0f, 1.0f) * kEffectsMixGain; }

bool IsOgg(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) return false;
    char magic[4] = {};
    const bool ogg = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::fclose(f);
    return ogg;
}

// Converts samples of any format to the device's.
std::vector<int16_t> Convert(SDL_AudioFormat format, int channels, int rate, const void* data, int bytes) {
    std::vector<int16_t> out;
    SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, kChannels, kRate);
    if (stream == nullptr) return out;
    if (SDL_AudioStreamPut(stream, data, bytes) == 0 && SDL_AudioStreamFlush(stream) == 0) {
        out.resize(size_t(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        const int got = SDL_AudioStreamGet(stream, out.data(), int(out.size() * sizeof(int16_t)));
        out.resize(got > 0 ? size_t(got) / sizeof(int16_t) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// A whole effect, decoded and converted to the device's format; null when the file cannot be read.
std::shared_ptr<Sound> LoadEffect(const std::string& file, std::string& error) {
    auto sound = std::make_shared<Sound>();
    if (IsOgg(file)) {
        int channels = 0, rate = 0;
        short* samples = nullptr;
        const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &samples);
        if (frames <= 0 || samples == nullptr || channels < 1) {
            std::free(samples);
            error = "not a readable OGG Vorbis file";
            return nullptr;
        }
        sound->samples = Convert(AUDIO_S16SYS, channels, rate, samples, frames * channels * int(sizeof(short)));
        std::free(samples);
    } else {
        SDL_AudioSpec spec;
        Uint8* bytes = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(file.c_str(), &spec, &bytes, &length) == nullptr) {
            error = SDL_GetError();
            return nullptr;
        }
        sound->samples = Convert(spec.format, spec.channels, spec.freq, bytes, int(length));
        SDL_FreeWAV(bytes);
    }
    if (sound->samples.empty()) {
        error = "no samples";
        return nullptr;
    }
    return sound;
}

// Music read from its file a little at a time (about a twentieth of a second per step) and converted to
// the device's format as it plays: a piece never sits decoded in memory.
class OggMusic final : public MusicSource {
public:
    static std::unique_ptr<OggMusic> Open(const std::string& file) {
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
        if (v == nullptr) return nullptr;
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        SDL_AudioStream* stream = info.channels >= 1 && info.sample_rate > 0
                                      ? SDL_NewAudioStream(AUDIO_S16SYS, Uint8(info.channels), int(info.sample_rate),
                                                           AUDIO_S16SYS, kChannels, kRate)
                                      : nullptr;
        if (stream == nullptr) {
            stb_vorbis_close(v);
            return nullptr;
        }
        return std::unique_ptr<OggMusic>(new OggMusic(v, stream, info.channels));
    }
    ~OggMusic() override {
        SDL_FreeAudioStream(stream_);
        stb_vorbis_close(vorbis_);
    }

    int Read(int16_t* out, int frames) override {
        const int want = frames * kChannels * int(sizeof(int16_t));
        while (SDL_AudioStreamAvailable(stream_) < want && !ended_) {
            const int got = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, step_.data(), int(step_.size()));
            if (got <= 0) {
                ended_ = true;
                SDL_AudioStreamFlush(stream_);
                break;
            }
            SDL_AudioStreamPut(stream_, step_.data(), got * channels_ * int(sizeof(int16_t)));
        }
        const int bytes = SDL_AudioStreamGet(stream_, out, want);
        return bytes > 0 ? bytes / (kChannels * int(sizeof(int16_t))) : 0;
    }

    bool Rewind() override {
        if (stb_vorbis_seek_start(vorbis_) == 0) return false;
        SDL_AudioStreamClear(stream_);
        ended_ = false;
        return true;
    }

private:
    OggMusic(stb_vorbis* v, SDL_AudioStream* stream, int channels)
        : vorbis_(v), stream_(stream), channels_(channels), step_(size_t(1024) * size_t(channels)) {}
    stb_vorbis* vorbis_;
    SDL_AudioStream* stream_;
    int channels_;
    std::vector<short> step_;
    bool ended_ = false;
};

void Callback(void* mixer, Uint8* stream, int len) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream), len / int(kChannels * sizeof(int16_t)));
}

class SdlAudio final : public IAudio {
public:
    SdlAudio(SDL_AudioDeviceID device, std::unique_ptr<Mixer> mixer) : device_(device), mixer_(std::move(mixer)) {
        SDL_PauseAudioDevice(device_, 0);
    }
    ~SdlAudio() override {
        SDL_CloseAudioDevice(device_);  // waits for the callback: the mixer is free to go after it
        mixer_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayMusic(std::string_view path, bool loop) override {
        if (musicPath_ == path && loop_ == loop && Playing()) return;  // already on
        StopMusic();
        auto file = Resources::FindAudio(path);
        if (!file) return;
        std::unique_ptr<MusicSource> music = IsOgg(*file) ? OggMusic::Open(*file) : nullptr;
        if (!music) {
            Warn("music:" + *file, "cannot load music " + *file + ": not a readable OGG Vorbis file");
            return;
        }
        musicPath_ = std::string(path);
        loop_ = loop;
        SDL_LockAudioDevice(device_);
        mixer_->SetMusicGain(MusicGain(musicVolume_));
        std::unique_ptr<MusicSource> before = mixer_->SetMusic(std::move(music), loop);
        SDL_UnlockAudioDevice(device_);
    }

    void StopMusic() override {
        if (musicPath_.empty()) return;
        SDL_LockAudioDevice(device_);
        std::unique_ptr<MusicSource> before = mixer_->SetMusic(nullptr, false);
        SDL_UnlockAudioDevice(device_);
        musicPath_.clear();
    }

    void PlayEffect(std::string_view path) override {
        if (paused_ || effectsVolume_ <= 0.0f) return;
        auto it = effects_.find(path);
        if (it == effects_.end()) {
            std::shared_ptr<Sound> sound;
            if (auto file = Resources::FindAudio(path)) {
                std::string error;
                sound = LoadEffect(*file, error);
                if (!sound) Warn("fx:" + *file, "cannot load effect " + *file + ": " + error);
            }
            it = effects_.emplace(std::string(path), std::move(sound)).first;  // a miss is remembered, not retried every tap
        }
        if (!it->second) return;
        SDL_LockAudioDevice(device_);
        mixer_->PlayEffect(it->second, EffectsGain(effectsVolume_));  // when every voice is busy the effect is dropped
        SDL_UnlockAudioDevice(device_);
    }

    void SetMusicVolume(float v) override {
        musicVolume_ = std::clamp(v, 0.0f, 1.0f);
        SDL_LockAudioDevice(device_);
        mixer_->SetMusicGain(MusicGain(musicVolume_));
        SDL_UnlockAudioDevice(device_);
    }

    void SetEffectsVolume(float v) override {
        effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
        SDL_LockAudioDevice(device_);
        mixer_->SetEffectsGain(EffectsGain(effectsVolume_));
        SDL_UnlockAudioDevice(device_);
    }

    void PauseAll(bool paused) override {
        paused_ = paused;
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);  // music and effects hold where they are
    }

private:
    bool Playing() {
        SDL_LockAudioDevice(device_);
        const bool on = mixer_->MusicPlaying();
        SDL_UnlockAudioDevice(device_);
        return on;
    }
    void Warn(const std::string& key, const std::string& message) {
        if (warned_.insert(key).second) Log::Warn(kTag, message);
    }

    SDL_AudioDeviceID device_;
    std::unique_ptr<Mixer> mixer_;
    std::string musicPath_;
    bool loop_ = false;
    bool paused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    // Searched with the caller's string_view: playing a decoded effect builds no string.
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> effects_;
    std::set<std::string> warned_;
};

}  // namespace

std::unique_ptr<IAudio> CreateSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn(kTag, std::string("no audio device (") + SDL_GetError() + "); sound is off");
        return CreateSilentAudio();
    }
    auto mixer = std::make_unique<Mixer>(kChannels, kFrames);
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kFrames;
    want.callback = Callback;
    want.userdata = mixer.get();
    // No change allowed: SDL converts to whatever the card wants, and the mix stays at this format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        Log::Warn(kTag, std::string("cannot open the sound device (") + SDL_GetError() + "); sound is off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return CreateSilentAudio();
    }
    Log::Info(kTag, "SDL audio open");
    return std::make_unique<SdlAudio>(device, std::move(mixer));
}

}  // namespace eng
