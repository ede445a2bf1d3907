#include "engine/render/LineBreak.h"

#include <mutex>

#include "engine/render/FontLibrary.h"

#ifdef FINMERRY_HAVE_LIBTHAI
#include <thai/thbrk.h>
#include <thai/thwbrk.h>
#endif

namespace eng {
namespace {

bool In(uint32_t cp, uint32_t lo, uint32_t hi) { return cp >= lo && cp <= hi; }

// Punctuation and marks that never start a line: closing brackets and stops, Japanese small kana,
// the long-vowel mark, iteration and sound marks.
bool NoBreakBefore(uint32_t cp) {
    static const char32_t kClosing[] = U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1A\uFF1B\uFF09"
                                       U"\u300D\u300F\u3011\u3009\u300B\u3015\u3017\u3019\u301B\u301C\uFF3D\uFF5D"
                                       U"\u2026\u2025\uFF05\u30FC\u30FB\u3005\u303B\u309B\u309C\u309D\u309E"
                                       U"\u30FD\u30FE\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087"
                                       U"\u308E\u3095\u3096\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5"
                                       U"\u30E7\u30EE\u30F5\u30F6\uFF70";
    for (char32_t c : kClosing)
        if (c != 0 && c == cp) return true;
    return In(cp, 0x31F0, 0x31FF) || IsCombiningMark(cp);
}

// Opening brackets never end a line; neither do the Thai vowels written before their consonant.
bool NoBreakAfter(uint32_t cp) {
    static const char32_t kOpening[] = U"([{\uFF08\u300C\u300E\u3010\u3008\u300A\u3014\u3016\u3018\u301A\uFF3B\uFF5B";
    for (char32_t c : kOpening)
        if (c != 0 && c == cp) return true;
    return In(cp, 0x0E40, 0x0E44) || cp == 0xA0;
}

bool IsKatakana(uint32_t cp) {
    return (In(cp, 0x30A1, 0x30FF) && cp != 0x30FB) || In(cp, 0x31F0, 0x31FF) || In(cp, 0xFF66, 0xFF9F);
}

// Chinese and Japanese may break between any two characters; Korean breaks only at spaces.
bool BreaksAnywhere(uint32_t cp) { return IsHan(cp) || IsKana(cp); }

#ifdef FINMERRY_HAVE_LIBTHAI
// One dictionary for the process; the word finder is not reentrant, so calls take turns.
struct ThaiBreaker {
    std::mutex lock;
    ThBrk* brk = th_brk_new(nullptr);
    std::vector<thwchar_t> text;
    std::vector<int> positions;
    ~ThaiBreaker() {
        if (brk != nullptr) th_brk_delete(brk);
    }
};

ThaiBreaker& Thai() {
    static ThaiBreaker breaker;
    return breaker;
}

// Marks the word boundaries inside cps[a, b), a run of Thai letters.
bool MarkThaiWords(const std::vector<uint32_t>& cps, size_t a, size_t b, std::vector<uint8_t>& out) {
    ThaiBreaker& t = Thai();
    std::lock_guard<std::mutex> hold(t.lock);
    if (t.brk == nullptr) return false;
    t.text.assign(cps.begin() + long(a), cps.begin() + long(b));
    t.text.push_back(0);
    t.positions.resize(b - a + 1);
    const int found = th_brk_wc_find_breaks(t.brk, t.text.data(), t.positions.data(), t.positions.size());
    for (int k = 0; k < found; ++k) {
        const size_t at = a + size_t(t.positions[size_t(k)]);
        if (at > a && at < b && !NoBreakBefore(cps[at]) && !NoBreakAfter(cps[at - 1])) out[at] = 1;
    }
    return true;
}
#endif

}  // namespace

bool IsSpaceChar(uint32_t cp) { return cp == ' ' || cp == 0x3000 || cp == 0xA0; }

bool IsCombiningMark(uint32_t cp) {
    return In(cp, 0x0300, 0x036F) || cp == 0x0E31 || In(cp, 0x0E34, 0x0E3A) || In(cp, 0x0E47, 0x0E4E) ||
           In(cp, 0x1AB0, 0x1AFF) || In(cp, 0x20D0, 0x20FF) || In(cp, 0xFE00, 0xFE0F) || cp == 0x200D;
}

bool ThaiWordBreaks() {
#ifdef FINMERRY_HAVE_LIBTHAI
    ThaiBreaker& t = Thai();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.brk != nullptr;
#else
    return false;
#endif
}

void FindLineBreaks(const std::vector<uint32_t>& cps, std::vector<uint8_t>& breakBefore) {
    const size_t n = cps.size();
    breakBefore.assign(n, 0);
    for (size_t i = 1; i < n; ++i) {
        const uint32_t prev = cps[i - 1], cur = cps[i];
        if (IsSpaceChar(cur) || NoBreakBefore(cur) || NoBreakAfter(prev)) continue;
        if (IsSpaceChar(prev)) {
            breakBefore[i] = 1;
        } else if (IsKatakana(prev) && IsKatakana(cur)) {
            continue;  // a katakana word stays whole
        } else if (BreaksAnywhere(cur) || BreaksAnywhere(prev)) {
            breakBefore[i] = 1;
        } else if (IsThai(cur) != IsThai(prev)) {
            breakBefore[i] = 1;  // where Thai meets another script
        }
    }
    // Inside Thai: the dictionary's word boundaries, or any two letters without it.
    for (size_t a = 0; a < n;) {
        if (!IsThai(cps[a])) {
            ++a;
            continue;
        }
        size_t b = a;
        while (b < n && IsThai(cps[b])) ++b;
        bool marked = false;
#ifdef FINMERRY_HAVE_LIBTHAI
        marked = MarkThaiWords(cps, a, b, breakBefore);
#endif
        if (!marked)
            for (size_t i = a + 1; i < b; ++i)
                if (!NoBreakBefore(cps[i]) && !NoBreakAfter(cps[i - 1])) breakBefore[i] = 1;
        a = b;
    }
}

}  // namespace eng
