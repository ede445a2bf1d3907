// Where lines may break, per script: each case marks its break opportunities with '|'.
#include "engine/render/LineBreak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3Fu);
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// The text with '|' before every code point a line may start at.
std::string Marked(const std::string& text) {
    const std::vector<uint32_t> cps = Decode(text);
    std::vector<uint8_t> breaks;
    eng::FindLineBreaks(cps, breaks);
    std::string out;
    size_t cp = 0;
    for (size_t i = 0; i < text.size(); ++cp) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        if (breaks[cp]) out += '|';
        out.append(text, i, len);
        i += len;
    }
    return out;
}

std::string Unmarked(std::string s) {
    std::erase(s, '|');
    return s;
}

TEST(LineBreak, EachScriptBreaksWhereItsReadersExpect) {
    std::vector<std::string> cases = {
        // Spaces, and never before closing punctuation nor after an opening bracket or a no-break space.
        "Merge |fish |5 |times!",
        "Deine |Stadt |(Shanghai) |wächst",
        "16800\u00A0Деньги |сейчас",
        "보세요 |지금",
        // Chinese between characters, but not before its stops.
        "合|成|五|次，|好|吗？",
        // Japanese: a katakana word stays whole; no line starts with a small kana, a long-vowel mark or a stop.
        "ブラックオセラリス|を|合|体",
        "ちょっ|と|「待っ|て」|く|だ|さ|い。",
    };
    if (eng::ThaiWordBreaks()) {
        // Thai at the dictionary's word boundaries: "pink" (ชมพู) is one word.
        cases.push_back("ปลา|บิท|เทอร์|ลิง|สี|ชมพู");
    } else {
        cases.push_back("ป|ล|า|บิ|ท|เท|อ|ร์|ลิ|ง|สี|ช|ม|พู");
    }
    for (const std::string& c : cases) EXPECT_EQ(Marked(Unmarked(c)), c);
}

}  // namespace
