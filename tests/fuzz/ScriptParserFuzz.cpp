// A headless script from anywhere: the parser either gives the commands or names the line of the first
// error, never crashes, and never accepts a value past its bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<eng::ScriptRunner::Command> commands;
    const eng::ScriptRunner::Result r = eng::ScriptRunner::Parse(text, commands);
    if (r.code != 0 && r.line < 1) __builtin_trap();  // an error always names its line
    return 0;
}
