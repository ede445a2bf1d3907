// finmerry: the game in a window, the headless runner, the contact sheet, the analytics viewer and the
// save file export and import.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppRuntime.h"
#include "app/ContactSheet.h"
#include "app/GameHost.h"
#include "app/InstallLayout.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/base/DataDir.h"
#include "engine/base/DataDirLock.h"
#include "engine/base/AppIdentity.h"
#include "game/core/GameProduct.h"
#include "engine/base/Log.h"
#include "engine/base/Timings.h"
#include "game/core/SaveCommand.h"
#include "game/services/AnalyticsCommand.h"

int main(int argc, char** argv) {
    // Before anything asks for a folder: the data, settings and asset folders are named after the game.
    eng::Configure(GameIdentity());
    if (argc >= 2 && std::string(argv[1]) == "analytics") return RunAnalyticsCommand(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "save") return RunSaveCommand(argc, argv, GameVersion());

    const std::vector<std::string> args(argv, argv + argc);
    AppOptionsResult parsed = ParseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "finmerry: %s (see finmerry --help)\n", parsed.error.c_str());
        return 2;
    }
    const AppOptions& options = *parsed.options;
    eng::Timings::Enable(options.timings);
    eng::Timings::Mark("arguments checked");
    if (options.help) {
        std::printf("%.*s\n\n", static_cast<int>(UsageLine().size()), UsageLine().data());
        std::fwrite(HelpText().data(), 1, HelpText().size(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("finmerry %s\n", GameVersion());
        return 0;
    }

    const bool tool = options.printCity || options.contactSheet.has_value();
    const bool headless = options.headless || tool;
    if (!headless && GameHost::NoDisplay()) {
        std::fprintf(stderr,
                     "finmerry: no display (DISPLAY is not set); run it with --headless, "
                     "e.g. finmerry --headless --print-city\n");
        return 1;
    }
    // The script is read before anything opens a store, so a missing file changes nothing.
    std::optional<std::string> script;
    if (options.script && headless && !tool) {
        std::string text, error;
        if (*options.script == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else if (!eng::ScriptRunner::ReadScriptFile(*options.script, text, error)) {
            std::fprintf(stderr, "finmerry: %s\n", error.c_str());
            return 2;
        }
        script = std::move(text);
    }

    // Only what matters reaches the terminal when the output is the point.
    if (tool) eng::Log::SetStderrLevel(eng::LogLevel::Warning);

    // One game per data folder, checked before a window opens. The tools that only read (--print-city)
    // need no lock and never write.
    eng::DataDirLock lock;
    if (!options.printCity) {
        if (const int code = AppRuntime::UseDataDir(options)) return code;
        std::string why;
        switch (lock.Acquire(eng::DataDir(), &why)) {
            case eng::DataDirLock::Result::Locked: break;
            case eng::DataDirLock::Result::Busy:
                std::fprintf(stderr, "finmerry: the game is already running on the data folder %s\n",
                             eng::DataDir().c_str());
                return 1;
            case eng::DataDirLock::Result::Failed:
                // A read-only folder: nothing can be written there, so two copies cannot undo each other.
                eng::Log::Warn("App", why + "; going on without the data folder lock");
                break;
        }
    }

    // The window first: without a display nothing else needs to start.
    std::unique_ptr<eng::SdlWindow> window;
    int width = 720, height = 1280;
    if (!headless) {
        window = eng::SdlWindow::Create();
        if (!window) return 1;  // it said why, in one line, and pointed to --headless
        eng::Timings::Mark("window open");
        width = static_cast<int>(window->Size().x);
        height = static_cast<int>(window->Size().y);
    }

    AppRuntime runtime(options);
    if (const int code = runtime.Start(headless ? AppRuntime::Mode::Headless : AppRuntime::Mode::Window, width, height))
        return code;

    int code = 0;
    if (options.printCity) code = GameHost::PrintCity(runtime);
    else if (options.contactSheet) code = ContactSheet::Write(*options.contactSheet);
    else if (headless) code = GameHost::RunHeadless(runtime, script);
    else code = GameHost::RunWindow(runtime, *window);
    eng::Timings::PrintFrames();
    runtime.Shutdown();
    if (code == 0 && !options.printCity && !runtime.saveError().empty()) {
        std::fprintf(stderr, "finmerry: the game could not be saved: %s\n", runtime.saveError().c_str());
        code = 1;
    }
    return code;
}
