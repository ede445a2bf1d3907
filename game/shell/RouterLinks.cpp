#include "game/shell/RouterLinks.h"

RouterLinks& RouterLinks::Current() {
    static RouterLinks links;
    return links;
}
