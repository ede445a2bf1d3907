#include "engine/base/Log.h"

int main(int, char**) {
    eng::Log::Info("Finmerry", "starting");
    return 0;
}
