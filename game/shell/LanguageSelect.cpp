#include "game/shell/LanguageSelect.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/LanguageSData.h"

namespace {

constexpr std::string_view kTag = "Language";

struct LanguageInfo {
    SystemLanguage language;
    std::string_view name;
    std::string_view column;  // empty: reads the English column
    std::string_view iso;     // ISO 639-1 code
};

const LanguageInfo kLanguages[] = {
    {SystemLanguage::English, "English", "en", "en"},
    {SystemLanguage::French, "French", "fr", "fr"},
    {SystemLanguage::German, "German", "de", "de"},
    {SystemLanguage::Indonesian, "Indonesian", "id", "id"},
    {SystemLanguage::Japanese, "Japanese", "jp", "ja"},
    {SystemLanguage::Korean, "Korean", "kr", "ko"},
    {SystemLanguage::Portuguese, "Portuguese", "pt", "pt"},
    {SystemLanguage::Russian, "Russian", "ru", "ru"},
    {SystemLanguage::Spanish, "Spanish", "es", "es"},
    {SystemLanguage::Thai, "Thai", "th", "th"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi", "vi"},
    {SystemLanguage::Chinese, "Chinese", "", ""},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "", ""},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "twhk", ""},
};

const LanguageInfo* Info(SystemLanguage language) {
    for (const LanguageInfo& info : kLanguages) {
        if (info.language == language) return &info;
    }
    return nullptr;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits "zh_Hant_TW.UTF-8@euro" into its lower-cased parts before the encoding: {"zh", "hant", "tw"}.
std::string_view StripEncoding(std::string_view locale) {
    const size_t end = locale.find_first_of(".@");
    return end == std::string_view::npos ? locale : locale.substr(0, end);
}

SystemLanguage ChineseVariant(std::string_view rest) {
    // rest is everything after "zh", lower-cased, e.g. "_tw", "-hant-hk", "_cn".
    std::string_view r = rest;
    while (!r.empty()) {
        const size_t start = r.find_first_not_of("_-");
        if (start == std::string_view::npos) break;
        r.remove_prefix(start);
        const size_t end = r.find_first_of("_-");
        const std::string_view part = r.substr(0, end);
        if (part == "hant" || part == "tw" || part == "hk" || part == "mo") return SystemLanguage::ChineseTraditional;
        if (part == "hans" || part == "cn" || part == "sg") return SystemLanguage::ChineseSimplified;
        if (end == std::string_view::npos) break;
        r.remove_prefix(end);
    }
    return SystemLanguage::Chinese;
}

std::string g_forced;  // empty: nothing forced

}  // namespace

SystemLanguage LanguageSelect::FromLocale(std::string_view locale) {
    const std::string l = Lower(StripEncoding(locale));
    const size_t sep = l.find_first_of("_-");
    const std::string_view lang = std::string_view(l).substr(0, sep);
    if (lang.empty() || lang == "c" || lang == "posix") return SystemLanguage::Unknown;
    if (lang == "zh") return ChineseVariant(sep == std::string::npos ? "" : std::string_view(l).substr(sep));
    if (lang == "in") return SystemLanguage::Indonesian;  // the old code some systems still report
    for (const LanguageInfo& info : kLanguages) {
        if (!info.iso.empty() && info.iso == lang) return info.language;
    }
    return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> LanguageSelect::FromCode(std::string_view code) {
    const std::string c = Lower(code);
    for (const LanguageInfo& info : kLanguages) {
        if (!info.column.empty() && info.column == c) return info.language;
    }
    const SystemLanguage fromLocale = FromLocale(code);
    if (fromLocale == SystemLanguage::Unknown) return std::nullopt;
    return fromLocale;
}

std::string_view LanguageSelect::ColumnOf(SystemLanguage language) {
    const LanguageInfo* info = Info(language);
    return info == nullptr || info->column.empty() ? std::string_view("en") : info->column;
}

std::string_view LanguageSelect::NameOf(SystemLanguage language) {
    const LanguageInfo* info = Info(language);
    return info == nullptr ? std::string_view("Unknown") : info->name;
}

SystemLanguage LanguageSelect::DeviceLanguage() { return FromLocale(eng::Device().Language()); }

bool LanguageSelect::SetForcedLanguage(std::string_view code) {
    if (code.empty()) {
        g_forced.clear();
        Apply();
        return true;
    }
    if (!FromCode(code)) {
        eng::Log::Warn(kTag, "unknown language \"" + std::string(code) + "\" on the command line, ignored");
        return false;
    }
    g_forced = std::string(code);
    Apply();
    return true;
}

std::optional<std::string> LanguageSelect::FindLangArgument(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] == nullptr ? "" : argv[i];
        if (arg == "--lang") {
            if (i + 1 < argc && argv[i + 1] != nullptr) return std::string(argv[i + 1]);
            eng::Log::Warn(kTag, "--lang needs a language code");
            return std::nullopt;
        }
        if (arg.starts_with("--lang=")) return std::string(arg.substr(7));
    }
    return std::nullopt;
}

bool LanguageSelect::SetPreferredLanguage(std::string_view code) {
    if (!code.empty() && !FromCode(code)) {
        eng::Log::Warn(kTag, "unknown language \"" + std::string(code) + "\", setting unchanged");
        return false;
    }
    if (code.empty()) {
        PersistenDataHelper::DeleteKey(PREF_KEY);
    } else {
        PersistenDataHelper::SetString(PREF_KEY, code);
    }
    ApplyIfChanged();  // once the watch is on, the write itself has applied it
    return true;
}

std::string LanguageSelect::PreferredLanguage() {
    // Read the store directly: the helper's getter would write an empty default.
    return PersistenDataHelper::Store().GetString(PREF_KEY).value_or("");
}

std::span<const LanguageSelect::Choice> LanguageSelect::Choices() {
    static constexpr Choice kChoices[] = {
        {"en", "English"},  {"de", "Deutsch"},  {"es", "Español"},   {"fr", "Français"},
        {"id", "Bahasa Indonesia"}, {"jp", "日本語"}, {"kr", "한국어"}, {"pt", "Português"},
        {"ru", "Русский"},  {"th", "ไทย"},      {"twhk", "繁體中文"}, {"vi", "Tiếng Việt"},
    };
    return kChoices;
}

size_t LanguageSelect::CurrentChoice() {
    const std::string_view column = ColumnOf(Current());
    const auto choices = Choices();
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].code == column) return i;
    return 0;
}

bool LanguageSelect::Choose(std::string_view code) {
    bool known = false;
    for (const Choice& c : Choices()) known = known || c.code == code;
    if (!known) {
        eng::Log::Warn(kTag, "no language \"" + std::string(code) + "\" to choose; setting unchanged");
        return false;
    }
    g_forced.clear();  // the player's own choice wins over the command line's for the rest of the run
    return SetPreferredLanguage(code);
}

SystemLanguage LanguageSelect::Current() {
    if (!g_forced.empty()) {
        if (auto forced = FromCode(g_forced)) return *forced;
    }
    const std::string preferred = PreferredLanguage();
    if (!preferred.empty()) {
        if (auto chosen = FromCode(preferred)) return *chosen;
        eng::Log::Warn(kTag, "the stored language \"" + preferred + "\" is unknown; following the device");
    }
    return DeviceLanguage();
}

void LanguageSelect::ApplyIfChanged() {
    if (ColumnOf(Current()) != LanguageSData::CurrentColumn()) Apply();
}

std::string_view LanguageSelect::Apply() {
    static const bool watching = [] {
        // The game reads the setting when it starts; one written later (before the first screen a test
        // looks at, or by an imported save) must not wait for the next start.
        PersistenDataHelper::WatchKey(PREF_KEY, ApplyIfChanged);
        return true;
    }();
    (void)watching;
    const SystemLanguage language = Current();
    LanguageSData::SetSystemLanguage(NameOf(language));
    const std::string_view column = LanguageSData::CurrentColumn();
    eng::Log::Info(kTag, "language " + std::string(NameOf(language)) + ", column " + std::string(column));
    return column;
}
