#pragma once
// Checks the shipped tables against the rules the game relies on: both cities' 40-level chains, weighted
// groups that cover every level the game asks for, linked goal chains, postcard groups that fill their
// rows, known type names, translations for every shown English text, and the pictures the tables name.
#include <string>
#include <vector>

#include "game/data/CodeTexts.h"

class KelpStaticDataManager;

struct DataCheckOptions {
    // Missing pictures are errors (once the art is in) instead of warnings.
    bool requireArt = false;
    // Texts and resource paths named by the game's code (CodeTexts::Scan) and fixed texts shared by
    // screens: each text needs a row in the language table, each path a file.
    CodeReferences code;
};

struct DataCheckResult {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool Ok() const { return errors.empty(); }
};

class DataChecker {
public:
    // Loads every table through the current text loader and checks it.
    static DataCheckResult Run(const DataCheckOptions& options = {});
    // The checks on an already loaded registry.
    static void Check(const KelpStaticDataManager& data, const DataCheckOptions& options, DataCheckResult& result);
    // Every picture path the tables name, sorted, without duplicates.
    static std::vector<std::string> SpritePaths(const KelpStaticDataManager& data);

    static constexpr int kLevelsPerCity = 40;
    static constexpr int kPostcardCells = 4;  // cards per group row of the handbook
};
