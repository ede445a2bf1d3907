#pragma once
// Sound in the browser through the Web Audio API: the browser decodes the game's OGG and WAV files
// itself; music loops on one source, each effect is a source of its own, both through gains that hold the
// desktop mix's headroom (kMusicMixGain, kEffectsMixGain). Browsers let a page make sound only after the
// player's first touch, click or key: until then nothing is heard (the music starts then), and a hidden
// page is silent. An effect whose file is still being decoded when it is asked for plays when it is ready
// if that is within a moment, else it is dropped, as the desktop drops effects before its device opens.
#include <memory>

#include "engine/audio/Audio.h"

namespace eng {

std::unique_ptr<IAudio> CreateWebAudio();

}  // namespace eng
