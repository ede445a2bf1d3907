/*
 * Plays one simulated run of the game with a bot and writes a row per minute, a list of events and
 * a one-line summary. PlayRun sets up the clock, folders, store and static data, loads the main
 * scene, gets past the launch screen and hands over to the loop for the chosen play style. Those
 * loops let the bot act or the clock advance, then call Sampler::CatchUp, which turns the elapsed
 * time into output. Time is the game's wall clock counted from kStartMs, so the clock has to be
 * set before anything is sampled.
 */
#include "tools/balance_sim/Study.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessWindow.h"
#include "engine/base/DataDir.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/board/LevelProgress.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/goals/CityChangeUI.h"
#include "game/main/MainScene.h"
#include "game/services/ServicesStartup.h"
#include "game/shell/LanguageSelect.h"
#include "tools/balance_sim/Bot.h"

namespace {

constexpr int64_t kStartMs = 1'714'554'000'000;  // 2024-05-01 09:00 UTC, so runs repeat
constexpr double kCasualLookSeconds = 5 * 60;
constexpr double kIdleVisitSeconds = 2 * 60 * 60;

// The study is about the economy, not the first-run teaching: the player has been through the
// tutorial and the feature guides (they mask the board while they run) and has seen today's check-in.
void StoreTutorialSeen() {
    PersistenDataHelper::SetInt("TutorialNewIndex", 10);
    PersistenDataHelper::SetInt("ShouldMergeTutorial", 0);
    for (int i = 0; i < 5; ++i) PersistenDataHelper::SetInt("Feature_Guide_" + std::to_string(i), 1);
    PersistenDataHelper::SetString("DAILY_CHECK_DATE", TimeUtils::DateText(TimeUtils::GetTimeStamp()));
    PersistenDataHelper::Save();
}

// Watches the run from outside: it reads the game's singletons and the bot's counters and changes
// neither. It keeps references to the spec and the bot, so both must outlive it, and it does not
// close the two files.
class Sampler {
public:
    Sampler(const RunSpec& spec, const Bot& bot, std::FILE* csv, std::FILE* events, volatile double* progress)
        : spec_(spec), bot_(bot), csv_(csv), events_(events), progress_(progress) {}

    // Includes the time spent on the launch screen, since the clock is set to kStartMs before the
    // scene loads.
    double Elapsed() const { return static_cast<double>(eng::WallClock::NowMs() - kStartMs) / 1000.0; }
    bool Done() const { return Elapsed() >= spec_.minutes * 60.0; }

    // A row for every whole minute passed since the last call; the level-ups and the second city's opening
    // seen on the way, as events at the time they were seen (the looks are a second apart at most while
    // the player plays).
    void CatchUp() {
        const int level = CityManager::Instance().currentCity().level;
        for (int l = lastLevel_ + 1; l <= level; ++l) {
            levelUps_.push_back(Elapsed() / 60.0);
            Event("level", std::to_string(l));
        }
        lastLevel_ = level;
        if (!cityOpen_ && CityChangeUI::CanSwitchCity) {
            cityOpen_ = true;
            Event("city", "Guangzhou");
        }
        while (nextMinute_ <= spec_.minutes && Elapsed() >= nextMinute_ * 60.0) Row(nextMinute_++);
        *progress_ = std::min(1.0, Elapsed() / (spec_.minutes * 60.0));
    }

    // Minutes at which levels were reached, with level 2 at index 0, because lastLevel_ starts at
    // 1.
    const std::vector<double>& levelUps() const { return levelUps_; }

private:
    void Event(const char* what, const std::string& value) {
        std::fprintf(events_, "%s,%llu,%.3f,%s,%s\n", StyleName(spec_.style), static_cast<unsigned long long>(spec_.seed),
                     Elapsed() / 60.0, what, value.c_str());
    }

    // The values must stay in the order of CsvHeader. Purchases, sales and offline collections
    // come from the bot's counters for the whole run, while level, videos and merges belong to the
    // current city. Experience, tanks and coins are written as 0 while their manager does not
    // exist.
    void Row(int minute) {
        const City& city = CityManager::Instance().currentCity();
        int64_t xp = 0;
        int tanks = 0;
        if (LevelProgress* lp = LevelProgress::instance) {
            xp = lp->currentXP;
            tanks = lp->GetGridCount();
        }
        const BotStats& s = bot_.stats();
        std::fprintf(csv_, "%s,%llu,%d,%d,%lld,%d,%d,%d,%lld,%lld,%lld,%d,%lld,%lld,%lld\n", StyleName(spec_.style),
                     static_cast<unsigned long long>(spec_.seed), minute, city.level, static_cast<long long>(xp),
                     city.discover, CityManager::Instance().GetMaxBuildingLevel(), tanks,
                     static_cast<long long>(CurrencyManager::instance ? CurrencyManager::instance->coins : 0),
                     static_cast<long long>(CityManager::Instance().GetIncrease()), static_cast<long long>(s.bought),
                     city.watchVideoCount, static_cast<long long>(city.mergeCount), static_cast<long long>(s.sells),
                     static_cast<long long>(s.offlineCollected));
    }

    const RunSpec& spec_;
    const Bot& bot_;
    std::FILE* csv_;
    std::FILE* events_;
    volatile double* progress_;
    // Starts at 0, so the first CatchUp writes a row for the starting state.
    int nextMinute_ = 0;
    int lastLevel_ = 1;
    bool cityOpen_ = false;
    std::vector<double> levelUps_;
};

// Runs frames until `seconds` of the player's time have passed (or the run is over), a row each minute.
void Wait(Bot& bot, Sampler& sampler, double seconds) {
    const double until = sampler.Elapsed() + seconds;
    while (!sampler.Done() && sampler.Elapsed() + 1e-9 < until) {
        bot.Frames(60);
        sampler.CatchUp();
    }
}

void PlayActive(Bot& bot, Sampler& sampler, float frameTime) {
    // Rounded to the nearest frame count, for example 60 at a step of 1/60 s, and at least 1 so
    // that a very long step still lets time pass.
    const int framesPerLook = std::max(1, static_cast<int>(1.0 / frameTime + 0.5));
    while (!sampler.Done()) {
        const double lookStart = sampler.Elapsed();
        bot.Act();
        // A purchase changes the board, so the bot looks again at once to open or merge what
        // arrived.
        if (bot.BuyFromShop(8, true) > 0) bot.Act();
        // The rest of the second passes without a touch.
        for (int f = 0; f < framesPerLook && sampler.Elapsed() + frameTime * 0.5 < lookStart + 1.0; ++f) bot.Frames(1);
        sampler.CatchUp();
    }
}

// Buys with coins only, never by video.
void PlayCasual(Bot& bot, Sampler& sampler) {
    while (!sampler.Done()) {
        const double lookStart = sampler.Elapsed();
        bot.Act();
        if (bot.BuyFromShop(8, false) > 0) bot.Act();
        sampler.CatchUp();
        // Measured from the start of the look, so the time spent acting is part of the interval: a
        // look that begins at 300 s and takes 12 s is followed by a wait of 288 s. A look longer
        // than the interval leads straight into the next.
        Wait(bot, sampler, lookStart + kCasualLookSeconds - sampler.Elapsed());
    }
}

// This style never merges, sells or buys; it only collects offline earnings. One absence is 120
// steps of a minute, each followed by CatchUp, so every row is still written on its minute. A run
// shorter than two hours ends during the first absence, without a visit.
void PlayIdle(eng::Engine& engine, Bot& bot, Sampler& sampler) {
    engine.SendPause(true);
    bot.Frames(1);
    while (!sampler.Done()) {
        // Away: the game is in the background and nothing runs; the wall clock moves a minute at a time.
        const double back = sampler.Elapsed() + kIdleVisitSeconds;
        while (!sampler.Done() && sampler.Elapsed() < back) {
            eng::WallClock::Advance(60'000);
            sampler.CatchUp();
        }
        // The run may end while the player is away; without this check there would be one more
        // visit after the end.
        if (sampler.Done()) break;
        engine.SendPause(false);
        bot.Frames(2);
        bot.CollectOffline();
        sampler.CatchUp();
        engine.SendPause(true);
        bot.Frames(1);
    }
}

std::string MinutesText(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f min", m);
    return buf;
}

}  // namespace

const char* StyleName(PlayStyle style) {
    switch (style) {
        case PlayStyle::Active: return "active";
        case PlayStyle::Casual: return "casual";
        case PlayStyle::Idle: return "idle";
    }
    return "?";
}

// Searches by StyleName, so the accepted names are the ones written to the output. The match is
// exact and case-sensitive: "Active" gives nullopt.
std::optional<PlayStyle> ParseStyle(std::string_view name) {
    for (PlayStyle s : kAllStyles)
        if (name == StyleName(s)) return s;
    return std::nullopt;
}

const char* CsvHeader() {
    return "style,seed,minute,level,xp,best_fish,best_on_board,tanks,coins,income_per_s,purchases,videos_watched,"
           "merges,sold,offline_collected";
}

const char* EventsHeader() { return "style,seed,minute,event,value"; }

// Answers 0 after a full run and 1 on failure. It replaces process-wide state (clock, folders, log
// settings, store, audio), so runs must not overlap within one process. The caller keeps the three
// files, and progress must not be null.
int PlayRun(const RunSpec& spec, std::FILE* csv, std::FILE* events, std::FILE* summary, volatile double* progress) {
    // The game's own log would scribble over the progress bar (a study has no backend, which it reports);
    // --verbose shows all of it.
    eng::Log::SetStderrEnabled(spec.verbose);
    eng::Log::SetStderrLevel(eng::LogLevel::Info);
    eng::SetDataDir(std::filesystem::absolute(spec.dataDir).string());
    eng::SetCacheDir(std::filesystem::absolute(spec.dataDir).string() + "/cache");
    eng::WallClock::Set(kStartMs);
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
    StoreTutorialSeen();

    eng::HeadlessWindow window(720, 1280);
    eng::EngineConfig config;
    config.screenSize = window.Size();
    config.safeArea = window.SafeArea();
    config.fixedStep = spec.frameTime;
    config.seed = spec.seed;
    // Real time, for the summary only; the game's own clock runs apart from it.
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
        bot.buttonTapsPerLook = spec.buttonTaps;
        if (!bot.AcceptConsent(30)) {
            std::fprintf(stderr, "fm_balance_sim: the launch screen did not let go within 30 s\n");
            // No early return here: play is skipped, but the summary, the quit and the cleanup
            // below still run.
            code = 1;
        }
        Sampler sampler(spec, bot, csv, events, progress);
        sampler.CatchUp();
        if (code == 0) {
            switch (spec.style) {
                case PlayStyle::Active: PlayActive(bot, sampler, spec.frameTime); break;
                case PlayStyle::Casual: PlayCasual(bot, sampler); break;
                case PlayStyle::Idle: PlayIdle(engine, bot, sampler); break;
            }
        }
        // Picks up whatever the last moves changed. Minutes already written are not repeated, as
        // nextMinute_ has moved past them.
        sampler.CatchUp();
        const City& city = CityManager::Instance().currentCity();
        const BotStats& s = bot.stats();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const auto& ups = sampler.levelUps();
        std::fprintf(summary, "%s, seed %llu: level %d after %.0f min (", StyleName(spec.style),
                     static_cast<unsigned long long>(spec.seed), city.level, spec.minutes);
        for (int l : {2, 5, 10, 15, 20}) {
            // Level l is entry l - 2, so level 5 needs at least four entries and takes its time
            // from index 3.
            const bool reached = static_cast<int>(ups.size()) >= l - 1;
            std::fprintf(summary, "%slevel %d %s", l == 2 ? "" : ", ", l,
                         reached ? MinutesText(ups[static_cast<size_t>(l - 2)]).c_str() : "not reached");
        }
        std::fprintf(summary,
                     "), best fish %d, coins %lld, income %lld/s, bought %lld, videos %d, merges %d, sold %lld, "
                     "offline collected %lld, failed drags %lld; %.1f s of wall time\n",
                     city.discover, static_cast<long long>(CurrencyManager::instance ? CurrencyManager::instance->coins : 0),
                     static_cast<long long>(CityManager::Instance().GetIncrease()), static_cast<long long>(s.bought),
                     city.watchVideoCount, city.mergeCount, static_cast<long long>(s.sells),
                     static_cast<long long>(s.offlineCollected), static_cast<long long>(s.failedDrags), wall);
        // The quit is sent and stepped before the flush below, so anything the game stores in
        // response is still written out.
        engine.SendQuit();
        engine.Step(spec.frameTime);
    }
    std::fflush(csv);
    std::fflush(events);
    std::fflush(summary);
    store->Flush();
    // The helper was given a bare pointer, so it is cleared before the store is destroyed.
    PersistenDataHelper::SetStore(nullptr);
    store.reset();
    eng::SetAudio(eng::CreateSilentAudio());
    StopServices();
    return code;
}
