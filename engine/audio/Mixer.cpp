#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Gains are applied in 1/256 steps: an integer multiply per sample.
int32_t Fixed(float gain) { return int32_t(std::lround(std::clamp(gain, 0.0f, 1.0f) * 256.0f)); }

}  // namespace

Mixer::Mixer(int channels, int maxFrames)
    : channels_(std::max(1, channels)),
      sum_(size_t(std::max(1, maxFrames)) * size_t(std::max(1, channels))),
      musicBuffer_(sum_.size()) {}

bool Mixer::PlayEffect(std::shared_ptr<const Sound> sound, float gain) {
    if (!sound || sound->samples.empty()) return false;
    for (Voice& v : voices_) {
        if (v.sound) continue;
        v.sound = std::move(sound);
        v.at = 0;
        v.gain = gain;
        return true;
    }
    return false;
}

void Mixer::SetEffectsGain(float gain) {
    for (Voice& v : voices_) v.gain = gain;
}

void Mixer::StopEffects() {
    for (Voice& v : voices_) v.sound.reset();
}

std::unique_ptr<MusicSource> Mixer::SetMusic(std::unique_ptr<MusicSource> music, bool loop) {
    std::swap(music_, music);
    loop_ = loop;
    return music;
}

void Mixer::SetMusicGain(float gain) { musicGain_ = gain; }

void Mixer::AddMusic(int frames) {
    const int32_t gain = Fixed(musicGain_);
    int done = 0;
    bool rewound = false;  // a piece that gives nothing even from its start is not looped for ever
    while (music_ && done < frames) {
        const int got = music_->Read(musicBuffer_.data(), frames - done);
        if (got > 0) {
            const size_t n = size_t(got) * size_t(channels_);
            int32_t* to = sum_.data() + size_t(done) * size_t(channels_);
            for (size_t i = 0; i < n; ++i) to[i] += int32_t(musicBuffer_[i]) * gain;
            done += got;
            rewound = false;
            continue;
        }
        if (!loop_ || rewound || !music_->Rewind()) {
            music_.reset();
            break;
        }
        rewound = true;
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    const int block = int(sum_.size() / size_t(channels_));
    while (frames > 0) {
        const int n = std::min(frames, block);
        MixBlock(out, n);
        out += size_t(n) * size_t(channels_);
        frames -= n;
    }
}

void Mixer::MixBlock(int16_t* out, int frames) {
    const size_t n = size_t(frames) * size_t(channels_);
    std::fill(sum_.begin(), sum_.begin() + ptrdiff_t(n), 0);
    if (music_) AddMusic(frames);
    for (Voice& v : voices_) {
        if (!v.sound) continue;
        const std::vector<int16_t>& s = v.sound->samples;
        const size_t take = std::min(n, s.size() - v.at);
        const int32_t gain = Fixed(v.gain);
        for (size_t i = 0; i < take; ++i) sum_[i] += int32_t(s[v.at + i]) * gain;
        v.at += take;
        if (v.at >= s.size()) v.sound.reset();  // done: the voice is free again
    }
    for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::clamp(sum_[i] / 256, -32768, 32767));
}

}  // namespace eng
