#include "engine/audio/Audio.h"

#include <algorithm>
#include <mutex>

namespace eng {
namespace {

class SilentAudio final : public IAudio {
public:
    void PlayMusic(std::string_view path, bool loop) override {
        log_.music = std::string(path);
        log_.musicPlaying = true;
        log_.musicLoop = loop;
    }
    void StopMusic() override { log_.musicPlaying = false; }
    void PlayEffect(std::string_view path) override {
        // A long headless run plays an effect every few frames: keep the recent ones, not all of them.
        if (log_.effects.size() >= kMaxEffects) {
            log_.effects.erase(log_.effects.begin(), log_.effects.begin() + kMaxEffects / 2);
        }
        log_.effects.emplace_back(path);
    }
    static constexpr size_t kMaxEffects = 4096;
    void SetMusicVolume(float v) override { log_.musicVolume = std::clamp(v, 0.0f, 1.0f); }
    void SetEffectsVolume(float v) override { log_.effectsVolume = std::clamp(v, 0.0f, 1.0f); }
    void PauseAll(bool paused) override { log_.paused = paused; }
    const SilentAudioLog& Record() const { return log_; }

private:
    SilentAudioLog log_;
};

std::unique_ptr<IAudio>& Slot() {
    static std::unique_ptr<IAudio> backend = CreateSilentAudio();
    return backend;
}

}  // namespace

IAudio& Audio() { return *Slot(); }

void SetAudio(std::unique_ptr<IAudio> backend) { Slot() = backend ? std::move(backend) : CreateSilentAudio(); }

std::unique_ptr<IAudio> CreateSilentAudio() { return std::make_unique<SilentAudio>(); }

const SilentAudioLog* GetSilentAudioLog() {
    auto* silent = dynamic_cast<const SilentAudio*>(Slot().get());
    return silent != nullptr ? &silent->Record() : nullptr;
}

}  // namespace eng
