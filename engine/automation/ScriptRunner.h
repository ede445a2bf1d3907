#pragma once
// The headless script runner: one line per command, run against an Engine at its fixed frame step.
//
//   # comment
//   seed 7
//   clock set 2024-05-01T09:30:00Z      (or epoch milliseconds; no zone = local time)
//   advance 2.5                         (game time: whole frames at the fixed step)
//   frames 10
//   tap /Canvas/Board/Slot3             (centre of the node)   tap 360 640   (reference units)
//   drag /Canvas/Board/Slot1 /Canvas/Board/Slot2 12             (optional number of move steps)
//   key Return                          (a key event: Backspace, Return, Escape; names never type)
//   type Hello wörld                    (typed UTF-8 text, the rest of the line: the focused field gets it)
//   pause | resume | focus on | focus off | quit
//   restart                             (the host quits the game and starts it again; see RunCommands)
//   kill                                (the host ends the process at once, as a crash would)
//   clock advance 3600
//   timescale 0.5
//   screenshot out/board.png            (through the host's handler)
//   dump state | dump prefs | tree
//   texts                               ("texts", then one line per label drawn now: path, space, text as
//                                        laid out with '|' between lines; topmost last)
//   <verb> ...                          (a command the game registered with AddCommand, e.g. "ad fail_load on")
//
// Every line is checked before anything runs; an unknown command or a bad argument names its line and
// the run returns non-zero without running. A node path that does not resolve stops the run at that line.
// While the wall clock is manual, each frame moves it by the frame step, so game time and wall time
// advance together (clock advance moves the wall clock alone). When the game asks the engine to quit
// (RequestQuit), the run ends after that command as `quit` ends it, quit hooks sent.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;

class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
    };
    struct Result {
        int code = 0;  // 0 ok, 1 runtime failure, 2 script error
        int line = 0;  // line of the failure
        std::string error;
        bool quit = false;
        // The run stopped at a `restart` or a `kill`: the host acts on it. `next` is the index of the
        // command after it, for RunCommands on the game built again.
        bool restart = false;
        bool kill = false;
        size_t next = 0;
    };
    using StateProvider = std::function<void(nlohmann::ordered_json& state)>;
    // A command the game adds: `check` validates the arguments before anything runs (fills `error` and
    // returns false when they are wrong); `run` carries it out (false plus `error` stops the run).
    struct CustomCommand {
        std::function<bool(const std::vector<std::string>& args, std::string& error)> check;
        std::function<bool(const std::vector<std::string>& args, std::string& error)> run;
    };
    using CustomCommands = std::vector<std::pair<std::string, CustomCommand>>;

    explicit ScriptRunner(Engine& engine);

    // The game adds its members to the "dump state" object.
    void AddStateProvider(StateProvider provider);
    // Writes a picture of the current frame to the path; false on failure.
    void SetScreenshotHandler(std::function<bool(const std::string& path)> handler);
    // JSON text of the preference store.
    void SetPrefsDumper(std::function<std::string()> dumper);
    // Adds a verb of the game's own; the built-in verbs cannot be replaced.
    void AddCommand(std::string verb, CustomCommand command);
    void SetOutput(std::ostream* out) { out_ = out; }
    bool wallClockFollowsFrames = true;

    // Checks the whole script; on error fills the result and leaves `out` partial.
    static Result Parse(std::string_view script, std::vector<Command>& out, const CustomCommands* custom = nullptr);
    // Parse with this runner's own verbs.
    Result ParseWithCommands(std::string_view script, std::vector<Command>& out) const;
    // Parses and runs; stops at the end, at a failure, a quit, a restart or a kill.
    Result Run(std::string_view script);
    // Runs parsed commands from index `from` (a host that restarted the game carries on here).
    Result RunCommands(const std::vector<Command>& commands, size_t from = 0);
    Result RunFile(const std::string& path);
    // The whole text of a script file; false (and `error`) when it cannot be read.
    static bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);
    // One fixed-step frame (and the wall clock with it).
    void Frame();

    // "2024-05-01T09:30:00Z", "2024-05-01 09:30", "1714555800000" -> epoch ms.
    static bool ParseTime(std::string_view text, int64_t& epochMs);

private:
    Result Execute(const Command& c);
    bool ResolvePoint(const std::vector<std::string>& args, size_t& i, float& x, float& y, std::string& err);
    void Pointer(int type, float sx, float sy);
    std::string StateJson();
    void PrintTree(std::ostream& os);
    void PrintTexts(std::ostream& os);

    Engine& engine_;
    std::vector<StateProvider> providers_;
    std::function<bool(const std::string&)> screenshot_;
    std::function<std::string()> prefs_;
    CustomCommands custom_;
    std::ostream* out_;
    double wallRemainderMs_ = 0;
};

}  // namespace eng
