#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Engine.h"

using namespace eng;

// A verb the game adds is checked with the rest of the script before anything runs, and its failure at run
// time stops the run at its line like a built-in command.
TEST(ScriptCustomCommands, CheckedBeforeTheRunAndStoppingItOnFailure) {
    Engine engine;
    ScriptRunner runner(engine);
    std::ostringstream out;
    runner.SetOutput(&out);
    std::vector<std::string> ran;
    ScriptRunner::CustomCommand cmd;
    cmd.check = [](const std::vector<std::string>& a, std::string& err) {
        if (a.size() == 1) return true;
        err = "ping needs one word";
        return false;
    };
    cmd.run = [&ran](const std::vector<std::string>& a, std::string& err) {
        ran.push_back(a[0]);
        if (a[0] == "boom") {
            err = "boom went off";
            return false;
        }
        return true;
    };
    runner.AddCommand("ping", cmd);

    ScriptRunner::Result bad = runner.Run("frames 1\nping\n");
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.line, 2);
    EXPECT_TRUE(ran.empty()) << "nothing runs when a line is wrong";

    ScriptRunner::Result stopped = runner.Run("ping a\nping boom\nping never\n");
    EXPECT_EQ(stopped.code, 1);
    EXPECT_EQ(stopped.line, 2);
    EXPECT_NE(stopped.error.find("boom went off"), std::string::npos);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "boom"}));

    std::vector<ScriptRunner::Command> cmds;
    EXPECT_EQ(ScriptRunner::Parse("ping a\n", cmds).code, 2) << "without the runner's verbs the line is unknown";
}
