#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"

using namespace eng;

namespace {

struct Calls {
    std::vector<std::string> lines;
};

class Recording final : public IAudio {
public:
    explicit Recording(Calls* c) : c_(c) {}
    void PlayMusic(std::string_view path, bool loop) override { Note("music " + std::string(path) + (loop ? " loop" : "")); }
    void StopMusic() override { Note("stop"); }
    void PlayEffect(std::string_view path) override { Note("effect " + std::string(path)); }
    void SetMusicVolume(float v) override { Note("music volume " + std::to_string(int(v * 100))); }
    void SetEffectsVolume(float v) override { Note("effects volume " + std::to_string(int(v * 100))); }
    void PauseAll(bool p) override { Note(p ? "pause" : "resume"); }

private:
    void Note(std::string s) { c_->lines.push_back(std::move(s)); }
    Calls* c_;
};

}  // namespace

// While the sound device is still opening nothing waits for it: effects are dropped, and what should be
// playing once it is open (music, volumes, pause) is handed over when it arrives.
TEST(AsyncAudio, NothingWaitsForTheDeviceAndTheStateIsHandedOver) {
    Calls calls;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto audio = CreateAsyncAudio([&calls, gate] {
        gate.wait();
        return std::unique_ptr<IAudio>(new Recording(&calls));
    });
    audio->PlayEffect("Audio/click");
    audio->SetMusicVolume(0.5f);
    audio->PlayMusic("Audio/intro", false);
    audio->PlayMusic("Audio/music", true);
    audio->PauseAll(true);
    audio->Poll();
    EXPECT_TRUE(calls.lines.empty());

    release.set_value();
    for (int i = 0; i < 1000 && calls.lines.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        audio->Poll();
    }
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"music volume 50", "music Audio/music loop", "pause"}));
    calls.lines.clear();
    audio->PlayEffect("Audio/coin");
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"effect Audio/coin"}));
}
