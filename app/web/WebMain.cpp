// finmerry in the browser: the same start-up as the desktop window's (settings and services, the player's
// data, sound, language, tables, the main scene) on the web backend, then the browser's frame loop.
// The page (web/shell.js) has mounted the data folder on the browser's storage and read it back before this
// runs, put the assets, the baked pictures and the fonts in the file system, and set LANG from the
// browser's language.
#include <emscripten/emscripten.h>

#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/automation/ScriptExtensions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/web/WebAudio.h"
#include "engine/backends/web/WebFonts.h"
#include "engine/backends/web/WebLoop.h"
#include "engine/backends/web/WebPrefStore.h"
#include "engine/backends/web/WebUrlOpener.h"
#include "engine/backends/web/WebPageView.h"
#include "engine/backends/web/WebWindow.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/board/CityManager.h"
#include "game/core/GameProduct.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/main/MainScene.h"
#include "game/services/ServicesStartup.h"
#include "game/shell/LanguageSelect.h"

namespace {

constexpr const char* kTag = "App";

// Lives as long as the page: the browser keeps calling the loop after main returns.
struct Game {
    std::unique_ptr<eng::WebWindow> window;
    std::unique_ptr<eng::WebPrefStore> store;
    std::unique_ptr<eng::Engine> engine;
    bool firstFrame = true;
};
Game* g_game = nullptr;

void ShowFailure(const std::string& line) {
    eng::Log::Error(kTag, line);
    MAIN_THREAD_EM_ASM({ if (Module.fmFailed) Module.fmFailed(UTF8ToString($0)); }, line.c_str());
}

}  // namespace

// The headless runner's script language on the live game: the page runs `?script=FILE` with it, and the
// browser tests read the game's state through it. Answers a JSON object: the exit code the headless runner
// would give (0 ran, 1 failed while running, 2 script error), the error and what the script printed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fm_web_run_script(const char* text) {
    static std::string answer;
    nlohmann::ordered_json j;
    if (g_game == nullptr || !g_game->engine) {
        j = {{"code", 1}, {"error", "the game is not running"}, {"output", ""}};
        answer = j.dump();
        return answer.c_str();
    }
    eng::Engine& engine = *g_game->engine;
    std::ostringstream out;
    eng::ScriptRunner runner(engine);
    runner.SetOutput(&out);
    runner.SetPrefsDumper([] {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        for (const eng::PrefEntry& e : g_game->store->Entries()) std::visit([&](const auto& v) { p[e.key] = v; }, e.value);
        return p.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    });
    runner.AddStateProvider([&engine](nlohmann::ordered_json& state) {
        state["scene"] = engine.mainScene().name;
        state["language"] = std::string(LanguageSelect::ColumnOf(LanguageSelect::Current()));
        if (CityManager::HasInstance()) state["currentCity"] = CityManager::Instance().currentCityName();
        state["saveFailing"] = PersistenDataHelper::SaveFailing();
    });
    eng::ScriptExtensions::AttachAll(runner, engine);
    const eng::ScriptRunner::Result r = runner.Run(text != nullptr ? text : "");
    j = {{"code", r.code}, {"error", r.error}, {"output", out.str()}};
    answer = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return answer.c_str();
}

// Where a node is on the canvas, in canvas pixels, as JSON {"x","y","w","h"}; null when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fm_web_node_rect(const char* path) {
    static std::string answer;
    eng::Node* n = g_game != nullptr && g_game->engine ? g_game->engine->Find(path != nullptr ? path : "") : nullptr;
    if (n == nullptr || !n->activeInHierarchy()) return "null";
    const eng::Rect r = n->ScreenRect();
    answer = nlohmann::json({{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}).dump();
    return answer.c_str();
}

// The page's pagehide and the tests: write what the game holds now.
extern "C" EMSCRIPTEN_KEEPALIVE int fm_web_flush() {
    if (g_game == nullptr || !g_game->store) return 0;
    return g_game->store->Flush() ? 1 : 0;
}

// The browser tests: opens a page over the whole canvas through the game's web views ("" closes it) and
// answers, as a JSON array, what the open page has told the game so far (messages, loads, errors, results).
// `script`, when given, runs in the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* fm_web_test_page(const char* url, const char* script) {
    static std::unique_ptr<eng::IWebView> view;
    static nlohmann::json heard = nlohmann::json::array();
    static std::string answer;
    const std::string address = url != nullptr ? url : "";
    if (address == "close") {
        view.reset();
    } else if (!address.empty()) {
        heard = nlohmann::json::array();
        view = eng::WebViews().Create();
        view->onMessage = [](const eng::WebMessage& m) {
            heard.push_back({{"ev", "message"}, {"origin", m.origin}, {"top", m.topFrame}, {"name", m.name}, {"args", m.args}});
        };
        view->onPageFinished = [](const std::string& u) { heard.push_back({{"ev", "finished"}, {"url", u}}); };
        view->onLoadError = [](const std::string& code, const std::string&) { heard.push_back({{"ev", "error"}, {"code", code}}); };
        view->onBack = [] { heard.push_back({{"ev", "back"}}); };
        const eng::Vec2 size = g_game != nullptr && g_game->window ? g_game->window->Size() : eng::Vec2{1, 1};
        view->SetFrame(0, 0, int(size.x), int(size.y));
        view->Load(address, false);
        view->Show();
    }
    if (view) {
        if (script != nullptr && *script != '\0')
            view->EvaluateJavaScript(script, [](const std::string& code, const std::string& data) {
                heard.push_back({{"ev", "result"}, {"code", code}, {"data", data}});
            });
        view->Poll();
    }
    answer = heard.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

// The browser tests: opens a link as the game does (in a new tab); 1 when the game is told it opened.
extern "C" EMSCRIPTEN_KEEPALIVE int fm_web_open_url(const char* url) {
    return eng::UrlOpener().Open(url != nullptr ? url : "") ? 1 : 0;
}

int main() {
    eng::Configure(GameIdentity());
    eng::SetDataDir("/data");
    eng::SetCacheDir("/cache");
    eng::Resources::SetRoot("/assets");
    eng::SpriteCache::SetDir("/sprites");
    eng::FontLibrary::Get().SetSearchDirs({"/fonts"});
    eng::WebFonts::Install();

    eng::SetUrlOpener(std::make_unique<eng::WebUrlOpener>());
    eng::SetWebViews(std::make_unique<eng::IframeWebViewFactory>("#canvas"));

    g_game = new Game;
    Game& game = *g_game;
    game.window = std::make_unique<eng::WebWindow>("#canvas");
    const eng::Vec2 size = game.window->Size();

    {
        std::string prog = "finmerry";
        std::vector<char*> argv{prog.data(), nullptr};
        ServicesScreen screen;
        screen.width = int(size.x);
        screen.height = int(size.y);
        StartServices(1, argv.data(), screen);
    }

    game.store = std::make_unique<eng::WebPrefStore>(eng::DataDir() + "/prefs.json");
    PersistenDataHelper::SetStore(game.store.get());
    PersistenDataHelper::Save();  // refused storage shows from the first frame
    eng::SetAudio(eng::CreateWebAudio());

    if (std::optional<std::string> error = KelpStaticDataManager::Load()) {
        ShowFailure(*error);
        return 1;
    }
    const std::string_view column = LanguageSelect::Apply();
    eng::Log::Info(kTag, "language column " + std::string(column));

    eng::EngineConfig config;
    config.screenSize = size;
    config.safeArea = game.window->SafeArea();
    config.seed = uint64_t(emscripten_get_now() * 1000.0);
    game.engine = std::make_unique<eng::Engine>(config);
    MainScene::Register(*game.engine);
    if (!game.engine->LoadScene(MainScene::kSceneName)) {
        ShowFailure("cannot load the scene " + std::string(MainScene::kSceneName));
        return 1;
    }
    eng::WebLoop::Start(*game.engine, *game.window, config, [] {
        if (!g_game->firstFrame) return;
        g_game->firstFrame = false;
        MAIN_THREAD_EM_ASM({ if (Module.fmFirstFrame) Module.fmFirstFrame(); });
    });
    return 0;
}
