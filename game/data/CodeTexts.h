#pragma once
// Finds what the game's source code shows or loads by name: the English texts it hands to the label,
// button, notice and banner builders or to the translation lookup, and the "Sprites/..." and "Audio/..."
// paths it names in full. The data checker holds these against the language table and the assets, so a
// new button text without a translation row, or a picture name with a typo, fails the tests.
#include <string>
#include <string_view>
#include <vector>

struct CodeReference {
    std::string text;
    std::string where;  // "game/shell/SettingsUI.cpp:242"
};

struct CodeReferences {
    std::vector<CodeReference> texts;
    std::vector<CodeReference> paths;
};

class CodeTexts {
public:
    // Every .cpp and .h file under each root (paths in the result are relative to base).
    static CodeReferences Scan(const std::vector<std::string>& roots, const std::string& base);
    // One source file's text.
    static void ScanSource(std::string_view source, std::string_view file, CodeReferences& out);
};
