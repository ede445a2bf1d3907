#pragma once
// The main-screen parts of the shop, auto merge, offline earnings and the idle hint, and their dialogs on
// the dialog layer. The economy feature finds the containers and hands them in.
namespace eng {
class Node;
}

namespace EconomyScreens {
// The auto-merge button (with its mask and timer, driven by the boost manager) and hint bubble on the boost
// strip, its dialog on the dialog layer.
void AttachAutoMerge(eng::Node* buffBar, eng::Node* dialogLayer);
// The quick-buy button and the shop button on the bottom bar, the shop screen and the coin packs.
void AttachShop(eng::Node* bottomBar, eng::Node* dialogLayer);
// The offline popup (its component sits on `host`, which stays active) and the idle fingers.
void AttachOffline(eng::Node* host, eng::Node* dialogLayer);
void AttachIdleHint(eng::Node* canvas, eng::Node* chestButton);
}  // namespace EconomyScreens
