#pragma once
// The sound card's mix: one music stream and a pool of effect voices, summed into signed 16-bit frames at
// the device's channel count. It knows nothing of files or devices: the SDL backend decodes effects into
// Sounds at the device's format, hands it the music as a MusicSource, and calls Mix from its audio thread
// (under the device lock, as every other call here is made).
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Interleaved samples at the device's rate and channel count.
struct Sound {
    std::vector<int16_t> samples;
};

// A stream of music at the device's format, decoded as it plays.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Fills up to `frames` frames; answers how many it gave (fewer only at the end of the piece).
    virtual int Read(int16_t* out, int frames) = 0;
    // Back to the start for the next loop; false when the piece cannot start again.
    virtual bool Rewind() = 0;
};

class Mixer {
public:
    static constexpr int kVoices = 16;

    // `channels`: the device's (1 or 2); `maxFrames`: the most frames one Mix call asks for.
    Mixer(int channels, int maxFrames);

    // Starts an effect at `gain` (0 to 1) on a free voice; false when every voice is busy (the effect is
    // dropped). The mixer keeps the sound while it plays.
    bool PlayEffect(std::shared_ptr<const Sound> sound, float gain);
    void SetEffectsGain(float gain);  // the voices already playing too
    void StopEffects();

    // Replaces the music (null: none) and hands the one before back, to be let go outside the device lock.
    // A piece that is not looped stops at its end.
    std::unique_ptr<MusicSource> SetMusic(std::unique_ptr<MusicSource> music, bool loop);
    void SetMusicGain(float gain);
    bool MusicPlaying() const { return music_ != nullptr; }

    // Writes `frames` frames of the mix (silence when nothing plays). No allocation.
    void Mix(int16_t* out, int frames);

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        size_t at = 0;  // next sample
        float gain = 0;
    };
    void MixBlock(int16_t* out, int frames);
    void AddMusic(int frames);

    int channels_;
    std::vector<int32_t> sum_;
    std::vector<int16_t> musicBuffer_;
    Voice voices_[kVoices];
    std::unique_ptr<MusicSource> music_;
    bool loop_ = false;
    float musicGain_ = 1;
};

}  // namespace eng
