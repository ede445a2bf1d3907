// This test process keeps its data and config folders to itself.
#include "tests/engine/base/TestDataDirs.h"

FINMERRY_TEST_DATA_DIRS("game-goals")
