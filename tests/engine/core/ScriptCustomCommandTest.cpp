#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/ScriptExtensions.h"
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

// A restart or a kill stops the run for the host, which carries on from `next` on the game built again;
// a quit the game itself asks for ends the run as `quit` does, with the quit hooks sent once.
TEST(ScriptCustomCommands, RestartKillAndAQuitTheGameAsksForStopTheRun) {
    Engine engine;
    ScriptRunner runner(engine);
    std::ostringstream out;
    runner.SetOutput(&out);
    std::vector<std::string> ran;
    ScriptRunner::CustomCommand note{nullptr, [&ran](const std::vector<std::string>& a, std::string&) {
                                         ran.push_back(a.at(0));
                                         return true;
                                     }};
    runner.AddCommand("note", note);
    ScriptRunner::CustomCommand leave{nullptr, [&engine](const std::vector<std::string>&, std::string&) {
                                          engine.RequestQuit();
                                          return true;
                                      }};
    runner.AddCommand("leave", leave);

    std::vector<ScriptRunner::Command> commands;
    ASSERT_EQ(runner.ParseWithCommands("note a\nrestart\nnote b\nkill\nnote c\n", commands).code, 0);
    ScriptRunner::Result r = runner.RunCommands(commands);
    EXPECT_TRUE(r.restart);
    EXPECT_EQ(r.next, 2u);
    r = runner.RunCommands(commands, r.next);
    EXPECT_TRUE(r.kill);
    EXPECT_EQ(r.next, 4u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

    ASSERT_FALSE(engine.quitHooksSent());
    r = runner.Run("note d\nleave\nnote never\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(engine.quitHooksSent());
    EXPECT_EQ(ran.back(), "d");
}

// Every runner a host makes gets the verbs the features added, once each, the later entry of a name winning.
TEST(ScriptCustomCommands, ExtensionsAttachToEveryRunner) {
    int attached = 0;
    ScriptExtensions::Add("test verbs", [&attached](ScriptRunner& runner, Engine&) {
        ++attached;
        runner.AddCommand("hello", {nullptr, [](const std::vector<std::string>&, std::string&) { return true; }});
    });
    ScriptExtensions::Add("test verbs", [&attached](ScriptRunner& runner, Engine&) {
        attached += 10;
        runner.AddCommand("hello", {nullptr, [](const std::vector<std::string>&, std::string&) { return true; }});
    });
    for (int i = 0; i < 2; ++i) {
        Engine engine;
        ScriptRunner runner(engine);
        ScriptExtensions::AttachAll(runner, engine);
        EXPECT_EQ(runner.Run("hello\n").code, 0);
    }
    EXPECT_EQ(attached, 20);
    ScriptExtensions::Remove("test verbs");
    Engine engine;
    ScriptRunner runner(engine);
    ScriptExtensions::AttachAll(runner, engine);
    EXPECT_EQ(runner.Run("hello\n").code, 2);
}
