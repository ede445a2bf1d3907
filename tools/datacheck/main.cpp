// fm_datacheck: loads every shipped table and checks the rules the game relies on.
//   fm_datacheck [--assets DIR] [--require-art] [--sources DIR] [--sprites FILE]
// --sources DIR (the repository) also checks the texts and resource paths named in DIR/game and DIR/app.
// Exit code 0 when there are no errors; warnings are printed but do not fail.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/DataChecker.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/shell/TextConst.h"

// Reads the options, runs DataChecker over the tables and prints its warnings and errors with a
// count of each. Options act in the order given: --assets sets the resource root and --sources
// scans the code while the arguments are still being read. With --sprites it also writes the list
// of sprite paths to the named file, whether or not the check found errors.
int main(int argc, char** argv) {
    DataCheckOptions options;
    std::string spritesFile;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "usage: %s [--assets DIR] [--require-art] [--sources DIR] [--sprites FILE]\n\n"
                "Checks the shipped data tables: every table reads, ids are unique, every reference points at a\n"
                "row that exists, every text the code shows has a row in the language table. Prints one line per\n"
                "warning and error; exits with 1 when there is an error.\n\n"
                "  --assets DIR    the asset folder to check (default: the one the game would read)\n"
                "  --require-art   a missing picture for a building, item or icon is an error, not a warning\n"
                "  --sources DIR   also scan DIR/game and DIR/app for texts the code shows\n"
                "  --sprites FILE  the list of sprite paths to check (default: the asset folder's own list)\n"
                "  --help          this text\n",
                argv[0]);
            return 0;
        }
        // The options with a value also test that one follows; without it they fall through to the
        // usage line and exit code 2.
        if (std::strcmp(argv[i], "--require-art") == 0) {
            options.requireArt = true;
        } else if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            eng::Resources::SetRoot(argv[++i]);
        } else if (std::strcmp(argv[i], "--sprites") == 0 && i + 1 < argc) {
            spritesFile = argv[++i];
        } else if (std::strcmp(argv[i], "--sources") == 0 && i + 1 < argc) {
            const std::string root = argv[++i];
            // Replaces everything in options.code, so texts added by hand must wait until all
            // arguments are read.
            options.code = CodeTexts::Scan({root + "/game", root + "/app"}, root);
        } else {
            std::fprintf(stderr, "usage: %s [--assets DIR] [--require-art] [--sources DIR] [--sprites FILE]\n", argv[0]);
            return 2;
        }
    }
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    // These texts are added on every run, so they are checked even without --sources.
    for (std::string_view text : {TextConst::VIDEO_NOT_READY_TITLE, TextConst::VIDEO_NOT_READY, TextConst::FEED_BACK_BODY}) {
        options.code.texts.push_back({std::string(text), "game/shell/TextConst.h"});
    }
    DataCheckResult result = DataChecker::Run(options);
    // The findings go to standard output, and warnings leave the exit code alone.
    for (const std::string& w : result.warnings) std::printf("warning: %s\n", w.c_str());
    for (const std::string& e : result.errors) std::printf("error: %s\n", e.c_str());
    if (!spritesFile.empty()) {
        try {
            // Built before the file is opened: if a table fails to load here, an existing list is
            // left as it was.
            KelpStaticDataManager data;
            std::ofstream out(spritesFile);
            for (const std::string& p : DataChecker::SpritePaths(data)) out << p << "\n";
        } catch (const CSV::TableLoadError&) {
            // already reported above
        }
    }
    std::printf("%zu errors, %zu warnings\n", result.errors.size(), result.warnings.size());
    // Only the check's result decides the exit code; writing the sprite list has no part in it.
    return result.Ok() ? 0 : 1;
}
