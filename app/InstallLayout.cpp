#include "app/InstallLayout.h"

#ifndef FINMERRY_VERSION
#define FINMERRY_VERSION "unknown"
#endif

const char* GameVersion() { return FINMERRY_VERSION; }
