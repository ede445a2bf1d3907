#pragma once
// One row of the translation table: the English text is the key, one column per language.
#include <span>
#include <string>
#include <string_view>

#include "game/data/DataParser.h"

struct LanguageSData : StaticData {
    std::string en, de, es, fr, id, jp, kr, pt, ru, th, twhk, vi;

    static constexpr std::string_view kTypeName = "LanguageSData";
    static std::span<const CSV::Field<LanguageSData>> Fields();

    // The text in the current language; the English text when that cell is empty.
    const std::string& CurrentLaunguage() const;

    // The device's system language by English name ("French", "Japanese", ...). Languages without a
    // column of their own, Chinese included, read the English column.
    static void SetSystemLanguage(std::string_view language);
    // The column in use: "en", "fr", "de", ...
    static std::string_view CurrentColumn();
    // Goes up by one each time the column in use changes, so a label can tell it must translate again.
    static unsigned Changes();
};
