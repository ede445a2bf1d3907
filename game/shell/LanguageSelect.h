#pragma once
// Which language the game shows. In order of precedence:
//   1. the command line (`--lang xx`, handed over by the app through SetForcedLanguage),
//   2. the player's setting, the string preference "GAME_LANGUAGE" (a column code such as "de" or a
//      locale such as "pt_BR"; absent or empty = follow the device),
//   3. the device's system language (eng::Device(); on Linux the locale variables LC_ALL, LC_MESSAGES,
//      LANG; in the browser the browser's own language list).
// Languages without a column of their own read the English column. Simplified (or unspecified) Chinese
// reads English too; Traditional Chinese locales (zh_TW, zh_HK, zh_MO, zh_Hant) read the `twhk` column.
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class SystemLanguage {
    Unknown,
    English,
    French,
    German,
    Indonesian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Vietnamese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
};

class LanguageSelect {
public:
    static constexpr std::string_view PREF_KEY = "GAME_LANGUAGE";

    // "de_DE.UTF-8", "pt-BR", "zh_Hant_TW", "ja" -> the language; Unknown for anything else ("C", "it_IT").
    static SystemLanguage FromLocale(std::string_view locale);
    // A column code ("jp", "kr", "twhk", "en", ...) or a locale; none when it names no language we ship.
    static std::optional<SystemLanguage> FromCode(std::string_view code);
    // The language-table column the language reads: "fr", "de", ..., "twhk"; "en" for the rest.
    static std::string_view ColumnOf(SystemLanguage language);
    // English name ("French", "ChineseTraditional"; "Unknown").
    static std::string_view NameOf(SystemLanguage language);

    // The device's language.
    static SystemLanguage DeviceLanguage();

    // Forces a language for this run. An empty code lifts the force; a code naming no shipped language
    // is ignored with a warning and returns false. Applies the result at once.
    static bool SetForcedLanguage(std::string_view code);
    // The `--lang xx` (or `--lang=xx`) argument of a command line, if there is one.
    static std::optional<std::string> FindLangArgument(int argc, const char* const* argv);

    // Stores the player's choice (empty = follow the device) and applies it.
    static bool SetPreferredLanguage(std::string_view code);
    static std::string PreferredLanguage();

    // The languages the player can pick in the settings: each column's code and the language's own name.
    struct Choice {
        std::string_view code;
        std::string_view ownName;
    };
    static std::span<const Choice> Choices();
    // The index in Choices() of the language in effect (English for a language without a column).
    static size_t CurrentChoice();
    // The player picks a language in the settings: stored, and in effect at once (over --lang too).
    static bool Choose(std::string_view code);

    // The language in effect, after the force, the setting and the device are weighed.
    static SystemLanguage Current();
    // Makes the translation lookup read the column of Current(); returns that column. From the first
    // call on, a write of the stored setting by anyone (the runner's `pref` verb, a test) applies too, on
    // the run that wrote it.
    static std::string_view Apply();
    // Apply() when Current() reads another column than the one in effect.
    static void ApplyIfChanged();
};
