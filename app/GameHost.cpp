#include "app/GameHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/AppRuntime.h"
#include "app/Sandbox.h"
#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessWindow.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/base/Timings.h"
#include "engine/base/WallClock.h"
#include "engine/platform/HelperWebView.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/board/CityRecord.h"
#include "game/core/PersistenDataHelper.h"
#include "game/shell/LanguageSelect.h"
#ifdef FINMERRY_HAVE_MAIN_SCENE
#include "game/main/MainScene.h"
#endif

namespace {

constexpr const char* kTag = "App";

// Keeps a wall clock that was set by hand (--clock) moving in real time in the window.
class WallClockFollower : public eng::Component {
public:
    void Update(float) override {
        remainderMs_ += static_cast<double>(eng::Time::unscaledDeltaTime()) * 1000.0;
        const double whole = std::floor(remainderMs_);
        if (whole >= 1) {
            eng::WallClock::Advance(static_cast<int64_t>(whole));
            remainderMs_ -= whole;
        }
    }

private:
    double remainderMs_ = 0;
};

// Registers every scene of the executable and loads the first one.
void LoadStartScene(eng::Engine& engine, const AppOptions& options) {
    Sandbox::Register(engine);
    std::string first = Sandbox::kSceneName;
#ifdef FINMERRY_HAVE_MAIN_SCENE
    MainScene::Register(engine);
    if (!options.sandbox) first = MainScene::kSceneName;
#else
    if (!options.sandbox) eng::Log::Warn(kTag, "this build has no main scene yet; showing the sandbox");
#endif
    if (!engine.LoadScene(first)) eng::Log::Error(kTag, "cannot load the scene " + first);
}

std::string PrefsJson(const eng::IPrefStore& store) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const eng::PrefEntry& e : store.Entries()) {
        std::visit([&](const auto& v) { j[e.key] = v; }, e.value);
    }
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool WriteScreenshot(const eng::DrawList& list, const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    eng::Image image;
    eng::SoftwareRenderer().Render(list, image);
    return eng::WritePng(image, path);
}

}  // namespace

namespace GameHost {

bool NoDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != '\0') return false;  // the user picked a driver: let SDL decide
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}

int RunWindow(AppRuntime& runtime, eng::SdlWindow& window) {
    eng::EngineConfig config;
    config.screenSize = window.Size();
    config.safeArea = window.SafeArea();
    config.seed = runtime.seed();
    eng::Engine engine(config);
    // Pictures are rasterised at the size the window draws them (the canvas fits 720 x 1280 into it):
    // an 85 % window holds 72 % of the pixels. A window larger than that keeps the 720 x 1280 pictures,
    // as before, rather than take more memory for them.
    eng::Resources::SetSvgScale(std::min({1.0f, config.screenSize.x / 720.0f, config.screenSize.y / 1280.0f}));
    eng::Resources::RasteriseInBackground();
    if (eng::WallClock::IsManual()) {
        eng::Node* clock = engine.CreateRoot("WallClock", engine.persistentScene());
        clock->AddComponent<WallClockFollower>();
    }
    // Page windows open over the game's window.
    auto* pages = dynamic_cast<eng::HelperWebViewFactory*>(&eng::WebViews());
    if (pages) pages->SetWindowOrigin([&window] {
        const eng::Vec2 p = window.ScreenPosition();
        return std::pair<int, int>(static_cast<int>(p.x), static_cast<int>(p.y));
    });
    LoadStartScene(engine, runtime.options());
    eng::Timings::Mark("scene built");
    const int code = engine.Run(window);
    if (pages) pages->SetWindowOrigin(nullptr);
    eng::Log::Info(kTag, "window closed after " + std::to_string(engine.frame()) + " frames");
    return code;
}

int RunHeadless(AppRuntime& runtime, const std::optional<std::string>& script) {
    const AppOptions& options = runtime.options();
    // The wall clock is ours to move: from --clock (or now) it follows the frames, and the script may
    // set or advance it.
    if (!eng::WallClock::IsManual()) eng::WallClock::Set(eng::WallClock::NowMs());

    eng::HeadlessWindow window(720, 1280);
    eng::EngineConfig config;
    config.screenSize = window.Size();
    config.safeArea = window.SafeArea();
    config.fixedStep = options.frameTime;
    config.seed = runtime.seed();

    std::vector<eng::ScriptRunner::Command> commands;
    bool parsed = false;
    size_t from = 0;
    eng::ScriptRunner::Result result;
    // One pass per start of the game: a `restart` in the script ends the pass, the game starts again in
    // the same data folder and the script carries on.
    for (;;) {
        auto engine = std::make_unique<eng::Engine>(config);
        engine->SetWindow(&window);
        engine->SetDrawOnDemand(true);  // nothing looks at headless frames but a screenshot
        LoadStartScene(*engine, options);
        eng::Timings::Mark("scene built");

        eng::ScriptRunner runner(*engine);
        runner.SetOutput(&std::cout);
        runner.SetScreenshotHandler([e = engine.get()](const std::string& path) {
            e->BuildDrawList();
            return WriteScreenshot(e->drawList(), path);
        });
        runner.SetPrefsDumper([&runtime] { return runtime.store() ? PrefsJson(*runtime.store()) : std::string("{}"); });
        runner.AddStateProvider([e = engine.get()](nlohmann::ordered_json& state) {
            state["scene"] = e->mainScene().name;
            state["language"] = std::string(LanguageSelect::ColumnOf(LanguageSelect::Current()));
            if (CityManager::HasInstance()) state["currentCity"] = CityManager::Instance().currentCityName();
            state["saveFailing"] = PersistenDataHelper::SaveFailing();
        });
        eng::ScriptExtensions::AttachAll(runner, *engine);

        if (!script) {
            runner.Frame();
        } else {
            if (!parsed) {
                result = runner.ParseWithCommands(*script, commands);
                parsed = true;
                if (result.code != 0) eng::Log::Error("Script", result.error);
            }
            if (result.code == 0) result = runner.RunCommands(commands, from);
        }
        if (result.kill) {
            // As a crash would: no quit hooks, nothing flushed but what the script already printed.
            std::cout.flush();
            std::_Exit(0);
        }
        if (result.restart) {
            if (!engine->quitHooksSent()) engine->SendQuit();
            eng::Log::Info(kTag, "restart after " + std::to_string(engine->frame()) + " frames");
            engine.reset();
            runtime.Restart();
            from = result.next;
            result = {};
            continue;
        }

        if (result.code != 0) {
            std::fprintf(stderr, "finmerry: script %s\n", result.error.c_str());  // the error names its line
        } else if (options.screenshot) {
            engine->BuildDrawList();
            if (!WriteScreenshot(engine->drawList(), *options.screenshot)) {
                std::fprintf(stderr, "finmerry: cannot write the screenshot %s\n", options.screenshot->c_str());
                result.code = 1;
            } else {
                std::cout << "screenshot " << *options.screenshot << '\n';
            }
        }
        // The game saves in its quit hooks; a script that quit already sent them.
        if (!engine->quitHooksSent()) engine->SendQuit();
        eng::Log::Info(kTag, "headless run ended after " + std::to_string(engine->frame()) + " frames, " +
                                 std::to_string(eng::Time::time()) + " s of game time");
        break;
    }
    return result.code;
}

int PrintCity(AppRuntime&) {
    const CityManager& cities = CityManager::Instance();
    std::cout << CityRecord::ToJson(cities.currentCity()) << std::endl;
    return 0;
}

}  // namespace GameHost
