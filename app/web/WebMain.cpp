// finmerry in the browser: the same start-up as the desktop window's (settings and services, the player's
// data, sound, language, tables, the main scene) on the web backend, then the browser's frame loop.
// The page (web/shell.js) has mounted the data folder on the browser's storage and read it back before this
// runs, put the assets, the baked pictures and the fonts in the file system, and set LANG from the
// browser's language.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/backends/web/WebLoop.h"
#include "engine/backends/web/WebPrefStore.h"
#include "engine/backends/web/WebUrlOpener.h"
#include "engine/backends/web/WebWindow.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"
#include "engine/scene/Engine.h"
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

// The page's pagehide and the tests: write what the game holds now.
extern "C" EMSCRIPTEN_KEEPALIVE int fm_web_flush() {
    if (g_game == nullptr || !g_game->store) return 0;
    return g_game->store->Flush() ? 1 : 0;
}

int main() {
    eng::SetDataDir("/data");
    eng::SetCacheDir("/cache");
    eng::Resources::SetRoot("/assets");
    eng::SpriteCache::SetDir("/sprites");
    eng::FontLibrary::Get().SetSearchDirs({"/fonts"});

    eng::SetUrlOpener(std::make_unique<eng::WebUrlOpener>());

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
    eng::SetAudio(eng::CreateSilentAudio());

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
