#include "game/data/LanguageSData.h"

#include "engine/scene/Component.h"

#include <atomic>

namespace {

using L = LanguageSData;
const CSV::Field<L> kFields[] = {
    {"en", &L::en}, {"de", &L::de}, {"es", &L::es}, {"fr", &L::fr}, {"id", &L::id},     {"jp", &L::jp},
    {"kr", &L::kr}, {"pt", &L::pt}, {"ru", &L::ru}, {"th", &L::th}, {"twhk", &L::twhk}, {"vi", &L::vi},
};

struct LanguageColumn {
    std::string_view language;
    std::string_view column;
    std::string L::*member;
};

const LanguageColumn kColumns[] = {
    {"English", "en", &L::en},     {"French", "fr", &L::fr},  {"German", "de", &L::de},
    {"Indonesian", "id", &L::id},  {"Japanese", "jp", &L::jp}, {"Korean", "kr", &L::kr},
    {"Portuguese", "pt", &L::pt},  {"Russian", "ru", &L::ru},  {"Spanish", "es", &L::es},
    {"Thai", "th", &L::th},        {"Vietnamese", "vi", &L::vi},
    // Traditional Chinese reads its own column; simplified or unspecified Chinese stays on English.
    {"ChineseTraditional", "twhk", &L::twhk},
};

std::atomic<int> g_column{0};
std::atomic<unsigned> g_changes{0};

}  // namespace

std::span<const CSV::Field<LanguageSData>> LanguageSData::Fields() { return kFields; }

void LanguageSData::SetSystemLanguage(std::string_view language) {
    int chosen = 0;
    for (size_t i = 0; i < std::size(kColumns); ++i) {
        if (kColumns[i].language == language) chosen = static_cast<int>(i);
    }
    if (g_column.exchange(chosen) != chosen) {
        ++g_changes;
        eng::Component::WakeSleepers();  // the labels that sleep until their language changes
    }
}

unsigned LanguageSData::Changes() { return g_changes.load(); }

std::string_view LanguageSData::CurrentColumn() { return kColumns[g_column.load()].column; }

const std::string& LanguageSData::CurrentLaunguage() const {
    const std::string& text = this->*kColumns[g_column.load()].member;
    return text.empty() ? en : text;
}
