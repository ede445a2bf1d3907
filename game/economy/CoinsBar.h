#pragma once
// The coins and the income label on the main scene's top bar ("TopBar/Coins", "TopBar/Income"): the coin
// manager, its balance text, the coin that flies to the balance, and the income per second.
namespace eng {
class Node;
}

struct CoinsBar {
    // Builds them under the scene's "Canvas" root; a missing node is skipped.
    static void Build(eng::Node* canvas);
};
