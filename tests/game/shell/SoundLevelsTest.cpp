// The game's own sounds: every effect at the common loudness, none clipped, and the mix's headroom keeps
// an effect over the music below full scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"

namespace {

struct Levels {
    double rmsDb = -200;
    double peak = 0;  // of full scale
    int clipped = 0;  // samples at full scale
};

// The levels of a 16-bit WAV file.
bool Measure(const std::string& path, Levels& out) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return false;
    const bool ok = spec.format == AUDIO_S16LSB;
    if (ok) {
        const auto* s = reinterpret_cast<const Sint16*>(buf);
        const size_t n = len / 2;
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            const double v = s[i] / 32768.0;
            sum += v * v;
            out.peak = std::max(out.peak, std::abs(v));
            if (s[i] >= 32767 || s[i] <= -32767) ++out.clipped;
        }
        out.rmsDb = n > 0 ? 10 * std::log10(sum / static_cast<double>(n) + 1e-20) : -200;
    }
    SDL_FreeWAV(buf);
    return ok;
}

}  // namespace

TEST(SoundLevels, EveryEffectHasTheCommonLoudnessAndRoomInTheMix) {
    int effects = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FINMERRY_ASSET_DIR) + "/Audio")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Levels l;
        ASSERT_TRUE(Measure(entry.path().string(), l));
        ++effects;
        EXPECT_NEAR(l.rmsDb, -16.0, 1.0);
        EXPECT_EQ(l.clipped, 0);
        // Over music at full scale, the effect at its own peak still fits.
        EXPECT_LT(l.peak * eng::kEffectsMixGain + eng::kMusicMixGain, 1.0);
    }
    EXPECT_GE(effects, 5);
}
