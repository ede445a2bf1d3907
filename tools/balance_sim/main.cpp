// fm_balance_sim: the balance study. Plays the real game headless, much faster than real time, once for
// every style of player and seed, and writes one CSV row per minute of each run (tools/balance_sim/Study.h).
//
//   fm_balance_sim [--style active,casual,idle] [--seeds N | --seed N] [--hours H | --minutes M]
//                  [--csv FILE] [--events FILE] [--jobs N] [--frame-time S] [--button-taps N] [--data-dir DIR]
//                  [--keep-data] [--verbose]
//
// Every run is a child process of its own (a fresh game, its own data folder), up to --jobs at a time.
// Standard error shows one progress bar for the whole study, then a summary line per run.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/balance_sim/Study.h"

namespace fs = std::filesystem;

namespace {

// Turns the command line into a list of runs, one for each pair of style and seed, and plays each
// in a forked child. Parse fills Options, main builds a Run from each pair, and ChildMain plays it
// through PlayRun. A child reports back in three ways: its share done in shared memory, its rows
// and summary in files of its own, and its result as exit status. Once every child has ended, main
// joins the files in list order and sets its own exit code.
struct Options {
    // Stays empty until --style is read; Parse fills in every style when none was named.
    std::vector<PlayStyle> styles;
    std::vector<uint64_t> seeds;
    double minutes = 60;
    std::string csv;     // empty: standard output
    std::string events;  // empty: not written
    int jobs = 0;     // 0: one per run, at most 6
    float frameTime = 1.0f / 60.0f;
    int buttonTaps = 0;
    std::string dataDir;
    bool keepData = false;
    bool verbose = false;
};

constexpr const char* kUsage =
    "usage: fm_balance_sim [--style active,casual,idle] [--seeds N | --seed N] [--hours H | --minutes M] "
    "[--csv FILE] [--events FILE] [--jobs N] [--frame-time S] [--button-taps N] [--data-dir DIR] [--keep-data] [--verbose]";

constexpr const char* kHelp = R"(Plays the real game headless, much faster than real time, once per style of player and seed,
and writes one CSV row per run and minute (level, experience, best fish, tanks, coins, income, purchases,
videos, merges, fish sold, offline collections). Progress goes to standard error.

  --style LIST      the styles to play, comma-separated (default all three):
                      active  looks every second, merges at once, opens every chest, sells when the board
                              is full, buys from quick buy and takes its video offers
                      casual  the same every 5 minutes, with coins only
                      idle    starts once, then comes back every 2 hours for the offline earnings
  --seeds N         play seeds 1..N of each style (1 to 100, default 3)
  --seed N          play this one seed instead
  --hours H         length of each run in hours (above 0; default 1)
  --minutes M       the same in minutes
  --csv FILE        write the rows to FILE (default: standard output)
  --events FILE     also write every level-up and the second city's opening, at the minute it happened
                    (style,seed,minute,event,value)
  --jobs N          runs played at once (1 to 64; default one per run, at most 6)
  --frame-time S    seconds of game time per frame (above 0, at most 0.25; default 1/60)
  --button-taps N   taps on the chest button at each look (0 to 10, default 0)
  --data-dir DIR    where the runs keep their data folders (default: a temporary folder)
  --keep-data       keep the temporary data folders afterwards (a --data-dir folder is always kept)
  --verbose         the game's own log on standard error
  --help            this text

A bad style, a length that is not above 0 or a value out of range prints the usage and exits with 2.)";

// Hands back 2 so that a caller can leave with `return Usage(...)`; Parse and main both do, main
// also for set-up errors that are not about the options.
int Usage(const std::string& why) {
    std::fprintf(stderr, "fm_balance_sim: %s\n%s\n", why.c_str(), kUsage);
    return 2;
}

std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "5x" leaves end short of the text's
    // end and is refused. Empty text would pass that test, with end at its very start, and needs
    // its own check.
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

// Answers 0 when the options were read, otherwise the exit code.
int Parse(int argc, char** argv, Options& o) {
    int seeds = 3;
    // Kept apart from the count so that --seed wins over --seeds whichever comes first.
    std::optional<uint64_t> oneSeed;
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
        if (a == "--help") {
            std::printf("%s\n\n%s\n", kUsage, kHelp);
            // Help is neither an error nor a reason to go on: 0 would start the study, so a
            // negative code stands for it and main turns that into exit code 0.
            return -1;
        }
        // Every option that takes no value has been dealt with above, so a last argument of
        // --verbose does not end up here.
        if (i + 1 >= argc) return Usage("missing value after " + a);
        const std::string value = argv[++i];
        if (a == "--data-dir") {
            o.dataDir = value;
        } else if (a == "--csv") {
            o.csv = value;
        } else if (a == "--events") {
            o.events = value;
        } else if (a == "--style") {
            // With "active,idle" the first pass cuts at 6 and goes on from 7; the second finds no
            // comma, takes the text's end at 11 and sets start to 12, which ends the loop. The <=
            // matters for a trailing comma or an empty value: the empty name still reaches
            // ParseStyle instead of being dropped.
            for (size_t start = 0; start <= value.size();) {
                const size_t comma = std::min(value.find(',', start), value.size());
                const std::string name = value.substr(start, comma - start);
                const std::optional<PlayStyle> style = ParseStyle(name);
                if (!style) return Usage("unknown style \"" + name + "\" (active, casual or idle)");
                // A style named twice is kept once, since two runs of the same style and seed
                // would share one data folder and one set of files.
                if (std::find(o.styles.begin(), o.styles.end(), *style) == o.styles.end()) o.styles.push_back(*style);
                start = comma + 1;
            }
        } else {
            const std::optional<double> v = Number(value);
            if (!v) return Usage("not a number: " + a + " " + value);
            // Written as a negated range so that NaN, which strtod accepts, is refused too: every
            // comparison with it is false.
            if ((a == "--hours" || a == "--minutes") && !(*v > 0 && *v <= 24 * 365))
                return Usage(a + " needs a length above 0");
            // Each branch below tests name and range together, so a known option with a value out
            // of range falls through to the same last error as an unknown option. Counts lose
            // their fraction: --seeds 2.9 plays 2 seeds.
            if (a == "--hours") o.minutes = *v * 60;
            else if (a == "--minutes") o.minutes = *v;
            else if (a == "--seeds" && *v >= 1 && *v <= 100) seeds = static_cast<int>(*v);
            else if (a == "--seed" && *v >= 0) oneSeed = static_cast<uint64_t>(*v);
            else if (a == "--jobs" && *v >= 1 && *v <= 64) o.jobs = static_cast<int>(*v);
            else if (a == "--frame-time" && *v > 0 && *v <= 0.25) o.frameTime = static_cast<float>(*v);
            else if (a == "--button-taps" && *v >= 0 && *v <= 10) o.buttonTaps = static_cast<int>(*v);
            else return Usage("bad option or value: " + a + " " + value);
        }
    }
    if (o.styles.empty()) o.styles.assign(std::begin(kAllStyles), std::end(kAllStyles));
    if (oneSeed) o.seeds = {*oneSeed};
    else
        for (int s = 1; s <= seeds; ++s) o.seeds.push_back(static_cast<uint64_t>(s));
    return 0;
}

std::string Duration(double seconds) {
    char buf[32];
    // Rounds to whole seconds before splitting, so 59.6 becomes 60 and prints as "1m00s", never as
    // "60s".
    const int s = static_cast<int>(seconds + 0.5);
    if (s >= 60) std::snprintf(buf, sizeof buf, "%dm%02ds", s / 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%ds", s);
    return buf;
}

// One line on a terminal, redrawn in place; elsewhere (a log, CI) a line at every tenth of the study.
class ProgressBar {
public:
    // Asks once whether standard error is a terminal; Show and End both follow that answer.
    explicit ProgressBar(size_t runs) : runs_(runs), tty_(isatty(STDERR_FILENO) != 0) {}

    // Expects share from 0 to 1, as it sets the number of filled cells: 0.5 fills 15 of 30.
    void Show(double share, size_t done, double wallSeconds) {
        const int width = 30;
        const int filled = static_cast<int>(share * width + 0.5);
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(width, '.');
        // The time left assumes the pace so far holds: a quarter done after 60 seconds gives 60 *
        // 0.75 / 0.25 = 180, "about 3m00s left". Up to 1% no estimate is shown, which also keeps a
        // share of 0 out of the division.
        const std::string eta = share > 0.01 ? ", about " + Duration(wallSeconds * (1 - share) / share) + " left" : "";
        char line[160];
        std::snprintf(line, sizeof line, "[%s] %3.0f%%  %zu of %zu runs done%s", bar.c_str(), share * 100, done, runs_,
                      eta.c_str());
        if (tty_) {
            // The carriage return goes back to the line's start, and the escape code clears what a
            // longer earlier line would leave behind.
            std::fprintf(stderr, "\r%s\033[K", line);
        } else if (static_cast<int>(share * 10) > lastTenth_) {
            lastTenth_ = static_cast<int>(share * 10);
            std::fprintf(stderr, "%s\n", line);
        }
        std::fflush(stderr);
    }
    void End() {
        if (tty_) std::fprintf(stderr, "\n");
    }

private:
    size_t runs_;
    bool tty_;
    // Below every real tenth, so the first call prints a line even at 0%.
    int lastTenth_ = -1;
};

// What the parent knows of one child. Its index in the list is also its slot in the shared
// progress array; pid ties an ended process back to its entry.
struct Run {
    RunSpec spec;
    std::string csvPath, eventsPath, summaryPath;
    pid_t pid = -1;
    bool done = false;
    int code = 0;
};

// Runs in the forked child only; the answer becomes the child's exit status.
int ChildMain(const Run& run, volatile double* progress) {
    std::FILE* csv = std::fopen(run.csvPath.c_str(), "w");
    std::FILE* events = std::fopen(run.eventsPath.c_str(), "w");
    std::FILE* summary = std::fopen(run.summaryPath.c_str(), "w");
    if (!csv || !events || !summary) {
        std::fprintf(stderr, "fm_balance_sim: cannot write in %s\n", fs::path(run.csvPath).parent_path().c_str());
        return 1;
    }
    const int code = PlayRun(run.spec, csv, events, summary, progress);
    // The child leaves through _exit, which does not flush stdio buffers, so rows still buffered
    // would be lost without these closes.
    std::fclose(csv);
    std::fclose(events);
    std::fclose(summary);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int code = Parse(argc, argv, o)) return code < 0 ? 0 : code;

    std::error_code ec;
    std::string work = o.dataDir;
    // Remembered for the end: only a folder made here may be deleted, never one given with
    // --data-dir.
    const bool ownDir = work.empty();
    if (ownDir) {
        std::string pattern = (fs::temp_directory_path() / "fm-balance-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data())) return Usage("cannot make a temporary folder");
        work = pattern;
    }
    fs::create_directories(work, ec);
    if (!fs::is_directory(work, ec)) return Usage("cannot make the data folder " + work);

    std::vector<Run> runs;
    for (PlayStyle style : o.styles) {
        for (uint64_t seed : o.seeds) {
            Run r;
            r.spec.style = style;
            r.spec.seed = seed;
            r.spec.minutes = o.minutes;
            r.spec.frameTime = o.frameTime;
            r.spec.buttonTaps = o.buttonTaps;
            r.spec.verbose = o.verbose;
            const std::string name = std::string(StyleName(style)) + "-" + std::to_string(seed);
            r.spec.dataDir = work + "/" + name;
            // A folder given with --data-dir may still hold an earlier study's game, and each run
            // has to start from an empty one.
            fs::remove_all(r.spec.dataDir, ec);
            fs::create_directories(r.spec.dataDir, ec);
            // The three result files sit beside the run's data folder, not in it, so that folder
            // starts out empty.
            r.csvPath = work + "/" + name + ".csv";
            r.eventsPath = work + "/" + name + ".events.csv";
            r.summaryPath = work + "/" + name + ".txt";
            runs.push_back(std::move(r));
        }
    }
    // The default study of 3 styles and 3 seeds has 9 runs and plays 6 at a time; a study of 2
    // runs plays 2.
    const int jobs = o.jobs > 0 ? o.jobs : std::min<int>(6, static_cast<int>(runs.size()));

    // The children write their progress into memory they share with this process.
    void* shared = mmap(nullptr, sizeof(double) * runs.size(), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return Usage("cannot share memory with the runs");
    // One slot per run, written by that run's child while it plays. volatile makes the parent read
    // memory again on each pass, as other processes change it.
    volatile double* progress = static_cast<volatile double*>(shared);
    for (size_t i = 0; i < runs.size(); ++i) progress[i] = 0;

    std::fprintf(stderr, "fm_balance_sim: %zu runs (%zu styles x %zu seeds) of %.0f minutes each, %d at a time\n",
                 runs.size(), o.styles.size(), o.seeds.size(), o.minutes, jobs);
    ProgressBar bar(runs.size());
    const auto start = std::chrono::steady_clock::now();
    size_t next = 0, running = 0, finished = 0;
    // Each pass fills the free places, then collects at most one ended child; only when none has
    // ended does it redraw the bar and sleep.
    while (finished < runs.size()) {
        while (running < static_cast<size_t>(jobs) && next < runs.size()) {
            // A fork copies unwritten stdio buffers, and text left in them could come out once
            // from the parent and again from the child.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid < 0) return Usage("cannot start a run");
            // The child must never get back into this loop, where it would start runs itself;
            // _exit also skips the exit handlers and static destructors that belong to the parent.
            if (pid == 0) _exit(ChildMain(runs[next], &progress[next]));
            runs[next++].pid = pid;
            ++running;
        }
        int status = 0;
        // WNOHANG answers 0 at once while all children are still playing, which leaves time to
        // draw the bar.
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            for (Run& r : runs) {
                if (r.pid != ended) continue;
                r.done = true;
                // A child killed by a signal has no exit code and counts as failed with 1.
                r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
                // A run that stopped early leaves its slot below 1, which would hold the whole bar
                // back.
                progress[&r - runs.data()] = 1;
            }
            --running;
            ++finished;
            // Goes straight back to start the next run and collect further ended children, without
            // the sleep.
            continue;
        }
        double sum = 0;
        for (size_t i = 0; i < runs.size(); ++i) sum += progress[i];
        // The bar shows the mean of all slots: with 9 runs, 3 finished and 6 halfway, it is (3 + 6
        // * 0.5) / 9, about 67%.
        bar.Show(sum / static_cast<double>(runs.size()), finished,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The loop ends right after collecting the last child, without a redraw, so the full bar is
    // drawn here.
    bar.Show(1, finished, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bar.End();

    // The CSV: one header, then every run in order.
    std::ofstream file;
    if (!o.csv.empty()) {
        if (fs::path(o.csv).has_parent_path()) fs::create_directories(fs::path(o.csv).parent_path(), ec);
        file.open(o.csv, std::ios::binary | std::ios::trunc);
        if (!file) return Usage("cannot write " + o.csv);
    }
    std::ostream& out = o.csv.empty() ? std::cout : file;
    out << CsvHeader() << "\n";
    int code = 0;
    for (const Run& r : runs) {
        out << std::ifstream(r.csvPath, std::ios::binary).rdbuf();
        std::ifstream summary(r.summaryPath);
        for (std::string line; std::getline(summary, line);) std::fprintf(stderr, "  %s\n", line.c_str());
        // A failed run does not stop the joining: the rows it wrote stay in the CSV, and the exit
        // code becomes 1.
        if (r.code != 0) {
            std::fprintf(stderr, "fm_balance_sim: the run %s, seed %llu failed (exit %d)\n", StyleName(r.spec.style),
                         static_cast<unsigned long long>(r.spec.seed), r.code);
            code = 1;
        }
    }
    // Some write errors show only when buffered data goes out, so the flush has to come before the
    // check.
    out.flush();
    if (!out) {
        std::fprintf(stderr, "fm_balance_sim: cannot write the CSV\n");
        code = 1;
    }
    if (!o.events.empty()) {
        if (fs::path(o.events).has_parent_path()) fs::create_directories(fs::path(o.events).parent_path(), ec);
        std::ofstream events(o.events, std::ios::binary | std::ios::trunc);
        events << EventsHeader() << "\n";
        for (const Run& r : runs) {
            // A run without events (the idle player) has an empty file: inserting an empty buffer would
            // mark the stream failed.
            std::ifstream in(r.eventsPath, std::ios::binary);
            if (in.peek() != std::ifstream::traits_type::eof()) events << in.rdbuf();
        }
        events.flush();
        if (!events) {
            std::fprintf(stderr, "fm_balance_sim: cannot write %s\n", o.events.c_str());
            code = 1;
        }
    }
    std::fprintf(stderr, "fm_balance_sim: %s of wall time%s%s\n",
                 Duration(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()).c_str(),
                 o.csv.empty() ? "" : ", CSV in ", o.csv.c_str());
    // The runs' own CSV files lie in this folder too, so it can go only after they have been
    // joined above.
    if (ownDir && !o.keepData) fs::remove_all(work, ec);
    return code;
}
