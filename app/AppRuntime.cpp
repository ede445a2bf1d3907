#include "app/AppRuntime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/InstallLayout.h"
#include "engine/audio/Audio.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/base/Timings.h"
#include "engine/platform/HelperWebView.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/resources/Resources.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/GameRestart.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/services/ABTestHelper.h"
#include "game/services/Settings.h"
#include "game/services/Nexo.h"
#include "game/services/ServicesStartup.h"
#include "game/services/UsageEventStore.h"
#include "game/shell/LanguageSelect.h"

namespace {

constexpr const char* kTag = "App";

void Fail(const std::string& line) { std::fprintf(stderr, "finmerry: %s\n", line.c_str()); }

}  // namespace

AppRuntime::AppRuntime(AppOptions options) : options_(std::move(options)) {}

AppRuntime::~AppRuntime() { Shutdown(); }

int AppRuntime::UseDataDir(const AppOptions& options) {
    if (!options.dataDir) return 0;
    std::error_code ec;
    std::filesystem::create_directories(*options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(*options.dataDir)) {
        Fail("cannot use the data folder " + *options.dataDir + ": " + (ec ? ec.message() : "not a folder"));
        return 2;
    }
    eng::SetDataDir(std::filesystem::absolute(*options.dataDir).string());
    return 0;
}

int AppRuntime::Start(Mode mode, int screenWidth, int screenHeight) {
    started_ = true;

    // The data folder first: the logger, the preference store and the usage store all live in it.
    if (const int code = UseDataDir(options_)) return code;

    // Clock and seed before anything reads the time or draws a number.
    if (options_.clockMs) eng::WallClock::Set(*options_.clockMs);
    if (options_.seed) {
        seed_ = *options_.seed;
    } else if (mode == Mode::Headless) {
        seed_ = 1;  // headless runs repeat unless told otherwise
    } else {
        seed_ = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                static_cast<uint64_t>(eng::WallClock::NowMs());
    }

    // A headless run opens no programs of the user's: links and folders are only logged.
    if (mode == Mode::Headless) eng::SetUrlOpener(std::make_unique<eng::DesktopUrlOpener>(true));
    // In a window, web pages open in the helper next to the game; headless runs and a missing helper
    // keep the game's own page frame.
    if (mode == Mode::Window) {
        const std::string helper = eng::FindWebViewHelper();
        if (helper.empty()) {
            eng::Log::Info(kTag, "no web view helper next to the game: pages show in the game's own frame");
        } else {
            eng::HelperWebViewOptions web;
            web.program = helper;
            web.dataDir = (std::filesystem::path(eng::DataDir()) / "webview").string();
            eng::SetWebViews(std::make_unique<eng::HelperWebViewFactory>(std::move(web)));
        }
    }

    // Deployment settings and the in-house logger. A settings file named on the command line must exist;
    // the default one may be absent.
    if (options_.settingsFile && !std::filesystem::is_regular_file(*options_.settingsFile)) {
        Fail("settings file not found: " + *options_.settingsFile);
        return 2;
    }
    {
        std::string prog = "finmerry", flag = "--settings", file = options_.settingsFile.value_or("");
        std::vector<char*> argv{prog.data()};
        if (options_.settingsFile) {
            argv.push_back(flag.data());
            argv.push_back(file.data());
        }
        argv.push_back(nullptr);
        ServicesScreen screen;
        screen.width = screenWidth;
        screen.height = screenHeight;
        StartServices(static_cast<int>(argv.size()) - 1, argv.data(), screen);
        servicesStarted_ = true;
    }
    eng::Timings::Mark("settings and services");

    // The player's data. The tools that only look (--print-city) read it without writing anything.
    const bool readOnly = options_.printCity;
    store_ = std::make_unique<eng::SqlitePrefStore>(
        eng::SqlitePrefStore::DefaultPath(),
        readOnly ? eng::SqlitePrefStore::Access::ReadOnly : eng::SqlitePrefStore::Access::ReadWrite);
    PersistenDataHelper::SetStore(store_.get());
    // On a full disk the usage records give way to the player's saves.
    if (!readOnly) store_->SetRoomMaker([] { return NEXO::Instance().Usage().Store().MakeRoom(); });
    eng::Log::Info(kTag, "data folder " + eng::DataDir() +
                             (readOnly ? " (read only)" : store_->IsPersistent() ? "" : " (progress cannot be saved)"));
    // A store that cannot be written is known from the first frame, before the player has changed anything.
    if (!readOnly) PersistenDataHelper::Save();
    eng::Timings::Mark("player data opened");

    eng::SetAudio(mode == Mode::Window ? eng::CreateAsyncAudio(eng::CreateSdlAudio) : eng::CreateSilentAudio());
    eng::Log::Info(kTag, "assets from " + eng::Resources::Root());

    if (options_.lang && !LanguageSelect::SetForcedLanguage(*options_.lang)) {
        Fail("unknown language code: " + *options_.lang + " (one of en fr de id jp kr pt ru es th vi twhk)");
        return 2;
    }

    // Every table now, so that a broken file stops the start with its own message instead of a
    // half-working game.
    if (std::optional<std::string> error = KelpStaticDataManager::Load()) {
        Fail(*error);
        return 1;
    }
    eng::Timings::Mark("tables loaded");
    const std::string_view column = LanguageSelect::Apply();
    eng::Log::Info(kTag, "language " + std::string(LanguageSelect::NameOf(LanguageSelect::Current())) + " (column " +
                             std::string(column) + "), seed " + std::to_string(seed_));

    // The A/B answers of the settings file, then those of the command line (which win), before any
    // scene asks.
    for (const auto& [name, value] : Settings::AbAnswers()) ABSwitches::SetOverride(name, value);
    for (const auto& [name, value] : options_.abOverrides) ABSwitches::SetOverride(name, value);
    return 0;
}

void AppRuntime::Restart() {
    if (!started_ || shutDown_) return;
    if (store_) {
        if (!store_->Flush()) eng::Log::Error(kTag, "the preference store could not be written at the restart");
        PersistenDataHelper::SetStore(nullptr);
        store_.reset();
    }
    NEXO::Instance().Usage().CloseStore();  // reopens on the next record
    GameRestart::RunResets();
    store_ = std::make_unique<eng::SqlitePrefStore>(eng::SqlitePrefStore::DefaultPath());
    PersistenDataHelper::SetStore(store_.get());
    const std::string_view column = LanguageSelect::Apply();
    eng::Log::Info(kTag, "restarted on " + eng::DataDir() + ", language column " + std::string(column));
}

void AppRuntime::Shutdown() {
    if (shutDown_ || !started_) return;
    shutDown_ = true;
    if (store_) {
        if (!store_->Sync()) {
            saveError_ = store_->WriteError().empty() ? "unknown error" : store_->WriteError();
            eng::Log::Error(kTag, "the preference store could not be written at quit: " + saveError_);
        } else if (PersistenDataHelper::SaveFailing()) {
            saveError_ = "saves failed during the run";
        }
        PersistenDataHelper::SetStore(nullptr);
        store_.reset();
    }
    eng::SetAudio(eng::CreateSilentAudio());
    if (servicesStarted_) StopServices();
}
