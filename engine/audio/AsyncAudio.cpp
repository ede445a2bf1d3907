#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Timings.h"

namespace eng {
namespace {

// Opens a backend on its own thread, so a slow or missing sound device never holds up the frames. Until
// the backend is there, effects are dropped (a late click sound is worse than none) and the music, the
// volumes and the pause are remembered and handed over when it arrives. Every call comes from the frame
// thread; the opening thread only builds the backend.
class AsyncAudio final : public IAudio {
public:
    explicit AsyncAudio(std::function<std::unique_ptr<IAudio>()> open)
        : opening_(std::async(std::launch::async, [open = std::move(open)] {
              std::unique_ptr<IAudio> backend = open();
              Timings::Note("sound device open");
              return backend;
          })) {}

    ~AsyncAudio() override {
        if (opening_.valid()) opening_.wait();  // the backend is closed on this thread, as it is used here
    }

    void PlayMusic(std::string_view path, bool loop) override {
        if (IAudio* a = Ready()) return a->PlayMusic(path, loop);
        music_ = std::string(path);
        musicLoop_ = loop;
    }
    void StopMusic() override {
        if (IAudio* a = Ready()) return a->StopMusic();
        music_.reset();
    }
    void PlayEffect(std::string_view path) override {
        if (IAudio* a = Ready()) a->PlayEffect(path);
    }
    void SetMusicVolume(float v) override {
        if (IAudio* a = Ready()) return a->SetMusicVolume(v);
        musicVolume_ = v;
    }
    void SetEffectsVolume(float v) override {
        if (IAudio* a = Ready()) return a->SetEffectsVolume(v);
        effectsVolume_ = v;
    }
    void PauseAll(bool paused) override {
        if (IAudio* a = Ready()) return a->PauseAll(paused);
        paused_ = paused;
    }
    void Poll() override {
        if (!backend_) Ready();
    }

private:
    IAudio* Ready() {
        if (backend_) return backend_.get();
        if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
        backend_ = opening_.get();
        if (!backend_) backend_ = CreateSilentAudio();
        if (musicVolume_) backend_->SetMusicVolume(*musicVolume_);
        if (effectsVolume_) backend_->SetEffectsVolume(*effectsVolume_);
        if (music_) backend_->PlayMusic(*music_, musicLoop_);
        if (paused_) backend_->PauseAll(*paused_);
        return backend_.get();
    }

    std::future<std::unique_ptr<IAudio>> opening_;
    std::unique_ptr<IAudio> backend_;
    std::optional<std::string> music_;
    bool musicLoop_ = true;
    std::optional<float> musicVolume_, effectsVolume_;
    std::optional<bool> paused_;
};

}  // namespace

std::unique_ptr<IAudio> CreateAsyncAudio(std::function<std::unique_ptr<IAudio>()> open) {
    return std::make_unique<AsyncAudio>(std::move(open));
}

}  // namespace eng
