#pragma once
// Headless verbs for what the platform side would do, and the platform part of "dump state":
//   notification open task|achievement|puzzle|notification    (a tapped notification)
//   notification due                                          (delivers what is due now, as the banner)
//   notification push                                         (a tapped remote push: the flop cards, if on)
//   share promotion | share discover BUILDING_ID               (card written and handed to the share sheet)
//   share rate | share evaluate                                (the comment dialog, the evaluation popup)
//   platform location CODE | platform token TEXT | platform redeem_entrance   (what the device side reports)
//   page send FRAME                                            (the newest open page sends a frame line)
// State: "identity" (uid, token length, seq, switches), "plans" (planned notifications), "views" (open
// pages with the scripts run in them), the campaign flags and the country code.
namespace eng {
class Engine;
class ScriptRunner;
}  // namespace eng

namespace PlatformScript {
void Attach(eng::ScriptRunner& runner, eng::Engine& engine);
}
