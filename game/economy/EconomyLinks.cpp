#include "game/economy/EconomyLinks.h"

#include "game/board/BoardLinks.h"

bool EconomyLinks::ShouldTutorial() const { return BoardLinks::ShouldTutorial(); }

EconomyLinks& EconomyLinks::Current() {
    static EconomyLinks links;
    return links;
}
