// fm_balance_sim: plays the real game headless, much faster than real time, with a simple player bot,
// and prints how level, fish, coins and income grow over game time.
//
//   fm_balance_sim [--minutes N] [--seed N] [--data-dir DIR] [--report-every S] [--frame-time S]
//                  [--button-taps N] [--keep-data] [--verbose]
//
// The start-up is the app's: data folder, wall clock, seed, services, preference store, silent audio,
// the data tables and the language, then the main scene on the headless window at a fixed frame time.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessWindow.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/board/LevelProgress.h"
#include "game/board/MergeManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/main/MainScene.h"
#include "game/services/ServicesStartup.h"
#include "game/shell/LanguageSelect.h"
#include "tools/balance_sim/Bot.h"

namespace {

struct Options {
    double minutes = 10;
    uint64_t seed = 1;
    std::string dataDir;
    double reportEvery = 60;
    float frameTime = 1.0f / 60.0f;
    int buttonTaps = 0;
    bool keepData = false;
    bool verbose = false;
};

int Usage(const char* why) {
    std::fprintf(stderr,
                 "fm_balance_sim: %s\nusage: fm_balance_sim [--minutes N] [--seed N] [--data-dir DIR] "
                 "[--report-every S] [--frame-time S] [--button-taps N] [--keep-data] [--verbose]\n",
                 why);
    return 2;
}

std::optional<double> Number(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0') return std::nullopt;
    return v;
}

// Answers 0 when the options were read, otherwise the exit code.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep-data") {
            o.keepData = true;
            continue;
        }
        if (a == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (a == "--help") return Usage("plays the game headless and prints its balance over time");
        if (i + 1 >= argc) return Usage(("missing value after " + a).c_str());
        const char* value = argv[++i];
        if (a == "--data-dir") {
            o.dataDir = value;
            continue;
        }
        const std::optional<double> v = Number(value);
        if (!v) return Usage(("not a number: " + a + " " + value).c_str());
        if (a == "--minutes" && *v > 0) o.minutes = *v;
        else if (a == "--seed" && *v >= 0) o.seed = static_cast<uint64_t>(*v);
        else if (a == "--report-every" && *v > 0) o.reportEvery = *v;
        else if (a == "--frame-time" && *v > 0 && *v <= 0.25) o.frameTime = static_cast<float>(*v);
        else if (a == "--button-taps" && *v >= 0) o.buttonTaps = static_cast<int>(*v);
        else return Usage(("bad option or value: " + a + " " + value).c_str());
    }
    return 0;
}

struct Sample {
    double minutes = 0;
    int level = 0;
    int64_t xp = 0, xpNeeded = 0;
    int tanks = 0;
    int bestOnBoard = 0;
    int64_t coins = 0;
    int64_t income = 0;
    int64_t merges = 0;
    int64_t sells = 0;
};

Sample Take(const Bot& bot) {
    Sample s;
    s.minutes = eng::Time::time() / 60.0;
    const CityManager& cities = CityManager::Instance();
    s.level = cities.currentCity().level;
    if (LevelProgress* lp = LevelProgress::instance) {
        s.xp = lp->currentXP;
        s.xpNeeded = lp->allXP;
        s.tanks = lp->GetGridCount();
    }
    s.bestOnBoard = cities.GetMaxBuildingLevel();
    s.coins = CurrencyManager::instance ? CurrencyManager::instance->coins : 0;
    s.income = cities.GetIncrease();
    s.merges = cities.currentCity().mergeCount;
    s.sells = bot.stats().sells;
    return s;
}

void PrintHeader() {
    std::printf("%7s %5s %13s %5s %5s %16s %13s %7s %6s\n", "minutes", "level", "xp", "tanks", "fish", "coins",
                "income/s", "merges", "sold");
}

void PrintRow(const Sample& s) {
    const std::string xp = std::to_string(s.xp) + "/" + std::to_string(s.xpNeeded);
    std::printf("%7.1f %5d %13s %5d %5d %16lld %13lld %7lld %6lld\n", s.minutes, s.level, xp.c_str(), s.tanks,
                s.bestOnBoard, static_cast<long long>(s.coins), static_cast<long long>(s.income),
                static_cast<long long>(s.merges), static_cast<long long>(s.sells));
    std::fflush(stdout);
}

std::string MinutesText(double m) {
    if (m < 0) return "not reached";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f min", m);
    return buf;
}

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fm-balance-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int code = Parse(argc, argv, o)) return code;
    const bool ownDir = o.dataDir.empty();
    if (ownDir) o.dataDir = MakeTempDir();
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    if (o.dataDir.empty() || !std::filesystem::is_directory(o.dataDir)) return Usage("cannot make the data folder");

    eng::Log::SetStderrLevel(o.verbose ? eng::LogLevel::Info : eng::LogLevel::Error);
    eng::SetDataDir(std::filesystem::absolute(o.dataDir).string());
    eng::WallClock::Set(1'714'554'000'000);  // 2024-05-01 09:00 UTC, so runs repeat
    {
        std::string prog = "fm_balance_sim";
        std::array<char*, 2> args{prog.data(), nullptr};
        StartServices(1, args.data(), ServicesScreen{});
    }
    auto store = std::make_unique<eng::SqlitePrefStore>(eng::SqlitePrefStore::DefaultPath());
    PersistenDataHelper::SetStore(store.get());
    eng::SetAudio(eng::CreateSilentAudio());
    LanguageSelect::SetForcedLanguage("en");
    if (std::optional<std::string> error = KelpStaticDataManager::Load()) {
        std::fprintf(stderr, "fm_balance_sim: %s\n", error->c_str());
        return 1;
    }
    LanguageSelect::Apply();

    eng::HeadlessWindow window(720, 1280);
    eng::EngineConfig config;
    config.screenSize = window.Size();
    config.safeArea = window.SafeArea();
    config.fixedStep = o.frameTime;
    config.seed = o.seed;
    const auto wallStart = std::chrono::steady_clock::now();
    int code = 0;
    {
        eng::Engine engine(config);
        engine.SetWindow(&window);
        engine.SetDrawOnDemand(true);
        MainScene::Register(engine);
        if (!engine.LoadScene(MainScene::kSceneName)) {
            std::fprintf(stderr, "fm_balance_sim: cannot load the main scene\n");
            return 1;
        }
        eng::ScriptRunner runner(engine);
        Bot bot(engine, runner);
        bot.buttonTapsPerLook = o.buttonTaps;
        if (!bot.AcceptConsent(30)) {
            std::fprintf(stderr, "fm_balance_sim: the launch screen did not let go within 30 s\n");
            code = 1;
        }

        std::printf("seed %llu, %.0f minutes of game time, frame %.4f s, data in %s\n",
                    static_cast<unsigned long long>(o.seed), o.minutes, o.frameTime, o.dataDir.c_str());
        PrintHeader();
        PrintRow(Take(bot));
        const std::array<int, 5> milestones{2, 5, 10, 15, 20};
        std::array<double, 5> reached{-1, -1, -1, -1, -1};
        std::vector<double> levelUps;  // game minutes of every level-up
        int lastLevel = CityManager::Instance().currentCity().level;
        double nextReport = o.reportEvery;
        const int framesPerLook = std::max(1, static_cast<int>(1.0 / o.frameTime + 0.5));
        while (code == 0 && eng::Time::time() < o.minutes * 60.0) {
            bot.Act();
            // The rest of the second passes without a touch.
            const double lookEnd = eng::Time::time() + 1.0;
            for (int f = 0; f < framesPerLook && eng::Time::time() + o.frameTime * 0.5 < lookEnd; ++f) bot.Frames(1);
            const int level = CityManager::Instance().currentCity().level;
            for (int l = lastLevel + 1; l <= level; ++l) {
                levelUps.push_back(eng::Time::time() / 60.0);
                for (size_t m = 0; m < milestones.size(); ++m)
                    if (milestones[m] == l) reached[m] = eng::Time::time() / 60.0;
            }
            lastLevel = level;
            if (eng::Time::time() >= nextReport) {
                PrintRow(Take(bot));
                while (nextReport <= eng::Time::time()) nextReport += o.reportEvery;
            }
        }

        const Sample end = Take(bot);
        const City& city = CityManager::Instance().currentCity();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("\nsummary (seed %llu)\n", static_cast<unsigned long long>(o.seed));
        for (size_t m = 0; m < milestones.size(); ++m)
            std::printf("  level %-2d  %s\n", milestones[m], MinutesText(reached[m]).c_str());
        std::printf("  level-ups in the first 1 / 2 / 10 minutes: %d / %d / %d\n",
                    static_cast<int>(std::count_if(levelUps.begin(), levelUps.end(), [](double t) { return t <= 1; })),
                    static_cast<int>(std::count_if(levelUps.begin(), levelUps.end(), [](double t) { return t <= 2; })),
                    static_cast<int>(std::count_if(levelUps.begin(), levelUps.end(), [](double t) { return t <= 10; })));
        std::printf("  final level %d (%lld/%lld xp, %lld total), %d tanks\n", end.level,
                    static_cast<long long>(end.xp), static_cast<long long>(end.xpNeeded),
                    static_cast<long long>(city.exp), end.tanks);
        std::printf("  best fish level %d (on the board now %d)\n", city.discover, end.bestOnBoard);
        std::printf("  coins %lld, income %lld/s\n", static_cast<long long>(end.coins),
                    static_cast<long long>(end.income));
        std::printf("  merges %lld, sold %lld, chests tapped %lld, chest-button taps %lld, notices closed %lld, "
                    "failed drags %lld, chests opened %d\n",
                    static_cast<long long>(end.merges), static_cast<long long>(bot.stats().sells),
                    static_cast<long long>(bot.stats().chestTaps), static_cast<long long>(bot.stats().buttonTaps),
                    static_cast<long long>(bot.stats().noticesClosed),
                    static_cast<long long>(bot.stats().failedDrags), city.openNormal + city.openMystery);
        std::printf("  %lld frames in %.1f s of wall time (%.0fx real time)\n",
                    static_cast<long long>(engine.frame()), wall, eng::Time::time() / std::max(wall, 1e-3));
        engine.SendQuit();
        engine.Step(o.frameTime);
    }
    store->Flush();
    PersistenDataHelper::SetStore(nullptr);
    store.reset();
    eng::SetAudio(eng::CreateSilentAudio());
    StopServices();
    if (ownDir && !o.keepData) std::filesystem::remove_all(o.dataDir, ec);
    return code;
}
