/*
 * Holds the process's single set of handlers, empty until some are installed.
 */
#include "game/shell/share/ShareLinks.h"

ShareLinks& ShareLinks::Current() {
    static ShareLinks links;
    return links;
}
