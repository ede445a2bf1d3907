#pragma once
// The headless runner's "rewards" verb, which reaches the reward features from a script:
//   rewards route NAME [1]             open a route (Turntable, LevelSpinWheel, FlopCards, OpenEggDialog ...)
//   rewards switch NAME 0|1|2          answer an A/B question (HasHomeAd, GetRedPacketStyle,
//                                      GetDIV_LEVEL_SPIN_WHEEL ...)
//   rewards chest egg|mystery LEVEL    put a golden egg or a closed mystery chest of a level in a free tank
//   rewards gift coin|speedUp|mystery  send a floating gift now
namespace eng {
class ScriptRunner;
}

namespace RewardsScript {

void Attach(eng::ScriptRunner& runner);

}  // namespace RewardsScript
