#pragma once
// What every run of the game sets up before the first frame and takes down after the last:
// the data folder, the wall clock and random seed, the deployment settings, the in-house logger,
// the preference store, the audio backend, the language and the data tables.
#include <cstdint>
#include <memory>
#include <string>

#include "app/AppOptions.h"

namespace eng {
class SqlitePrefStore;
}

class AppRuntime {
public:
    enum class Mode { Window, Headless };

    explicit AppRuntime(AppOptions options);

    // Makes the data folder of --data-dir (if given) and points the game at it. 0, or 2 after saying why.
    static int UseDataDir(const AppOptions& options);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    // Runs the whole start-up. Answers 0, or the exit code after printing one line that says what is
    // wrong (2: a bad value on the command line, 1: the data tables or the settings file could not be read).
    // `screen` is the drawable size in pixels (the window's, or the headless 720 x 1280).
    int Start(Mode mode, int screenWidth, int screenHeight);
    // Between two starts of the game in one process (after the old engine is gone): flushes and closes the
    // preference and event stores, runs the game's restart resets (GameRestart) and opens the stores again
    // in the same data folder. Settings, tables, the seed and the A/B answers stay.
    void Restart();
    // Flushes the preference store, stops the logger's writer thread and closes the audio device.
    // Runs once; the destructor calls it too.
    void Shutdown();
    // After Shutdown: why the player's progress could not be saved, empty when it was.
    const std::string& saveError() const { return saveError_; }

    const AppOptions& options() const { return options_; }
    uint64_t seed() const { return seed_; }
    eng::SqlitePrefStore* store() const { return store_.get(); }

private:
    AppOptions options_;
    uint64_t seed_ = 1;
    std::unique_ptr<eng::SqlitePrefStore> store_;
    bool started_ = false;
    bool servicesStarted_ = false;
    bool shutDown_ = false;
    std::string saveError_;
};
