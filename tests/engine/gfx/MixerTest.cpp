#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace eng;

namespace {

std::shared_ptr<const Sound> Constant(int16_t value, size_t samples) {
    auto s = std::make_shared<Sound>();
    s->samples.assign(samples, value);
    return s;
}

// A piece of `frames` mono frames of one value, that can start again `rewinds` times.
class Piece final : public MusicSource {
public:
    Piece(int16_t value, int frames, int rewinds) : value_(value), frames_(frames), rewinds_(rewinds) {}
    int Read(int16_t* out, int frames) override {
        const int n = std::min(frames, frames_ - at_);
        for (int i = 0; i < n; ++i) out[i] = value_;
        at_ += n;
        return n;
    }
    bool Rewind() override {
        if (rewinds_-- <= 0) return false;
        at_ = 0;
        return true;
    }

private:
    int16_t value_;
    int frames_;
    int at_ = 0;
    int rewinds_;
};

std::vector<int16_t> Mix(Mixer& m, int frames) {
    std::vector<int16_t> out(size_t(frames), -1);
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

// Effects add up at their gains, clip instead of wrapping, end on their own and free their voice; with
// every voice busy a new effect is dropped, and a call longer than the mixer's block is mixed whole.
TEST(Mixer, EffectsSumClipAndFreeTheirVoices) {
    Mixer m(1, 4);
    EXPECT_EQ(Mix(m, 3), (std::vector<int16_t>{0, 0, 0}));  // silence, not what the buffer held
    ASSERT_TRUE(m.PlayEffect(Constant(1000, 6), 0.5f));
    ASSERT_TRUE(m.PlayEffect(Constant(-400, 2), 1.0f));
    EXPECT_EQ(Mix(m, 3), (std::vector<int16_t>{100, 100, 500}));
    EXPECT_EQ(Mix(m, 4), (std::vector<int16_t>{500, 500, 500, 0}));

    for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(m.PlayEffect(Constant(30000, 10), 1.0f)) << i;
    EXPECT_FALSE(m.PlayEffect(Constant(1, 1), 1.0f));
    const std::vector<int16_t> loud = Mix(m, 10);  // 16 x 30000 in 1/256 steps, past 16 bits
    for (int16_t v : loud) EXPECT_EQ(v, 32767);
    EXPECT_TRUE(m.PlayEffect(Constant(-30000, 2), 1.0f));  // the voices are free again
    EXPECT_TRUE(m.PlayEffect(Constant(-30000, 2), 1.0f));
    EXPECT_EQ(Mix(m, 2), (std::vector<int16_t>{-32768, -32768}));

    m.PlayEffect(Constant(256, 5), 1.0f);
    m.SetEffectsGain(0.5f);  // the playing voice follows the volume
    EXPECT_EQ(Mix(m, 2), (std::vector<int16_t>{128, 128}));
    m.StopEffects();
    EXPECT_EQ(Mix(m, 2), (std::vector<int16_t>{0, 0}));
}

// Music plays at its gain under the effects; a looped piece starts again with no gap, a piece played once
// stops at its end, and a piece that cannot start again (or gives nothing) stops instead of spinning.
TEST(Mixer, MusicLoopsOrEnds) {
    Mixer m(1, 8);
    m.SetMusicGain(0.5f);
    m.SetMusic(std::make_unique<Piece>(1000, 3, 5), true);
    m.PlayEffect(Constant(100, 1), 1.0f);
    EXPECT_EQ(Mix(m, 7), (std::vector<int16_t>{600, 500, 500, 500, 500, 500, 500}));
    EXPECT_TRUE(m.MusicPlaying());

    m.SetMusic(std::make_unique<Piece>(1000, 3, 5), false);
    EXPECT_EQ(Mix(m, 5), (std::vector<int16_t>{500, 500, 500, 0, 0}));
    EXPECT_FALSE(m.MusicPlaying());

    m.SetMusic(std::make_unique<Piece>(1000, 2, 1), true);  // one more time, then no more
    EXPECT_EQ(Mix(m, 6), (std::vector<int16_t>{500, 500, 500, 500, 0, 0}));
    EXPECT_FALSE(m.MusicPlaying());
    m.SetMusic(std::make_unique<Piece>(1000, 0, 1000000), true);  // empty: rewinding never helps
    EXPECT_EQ(Mix(m, 2), (std::vector<int16_t>{0, 0}));
    EXPECT_FALSE(m.MusicPlaying());

    auto stereo = std::make_unique<Mixer>(2, 2);  // frames are interleaved pairs
    stereo->PlayEffect(Constant(256, 4), 1.0f);
    std::vector<int16_t> out(6, -1);
    stereo->Mix(out.data(), 3);
    EXPECT_EQ(out, (std::vector<int16_t>{256, 256, 256, 256, 0, 0}));
}
