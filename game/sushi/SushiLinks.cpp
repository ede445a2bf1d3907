#include "game/sushi/SushiLinks.h"

SushiLinks& SushiLinks::Current() {
    static SushiLinks links;
    return links;
}
