#pragma once
// Where a line of text may break. Latin, Cyrillic and Korean break at spaces; Chinese between any two
// characters; Japanese between characters too, but never before a small kana, a long-vowel mark, an
// iteration mark or closing punctuation, never after opening punctuation, and never inside a run of
// katakana (a loanword such as a fish's name stays whole); Thai, written without spaces, at the word
// boundaries of the Thai dictionary (libthai) where that is built in, else between any two characters.
#include <cstdint>
#include <vector>

namespace eng {

// breakBefore[i] != 0 when a line may start at code point i (i > 0; breakBefore[0] is 0). A break at a
// space means the line ends before the space; spaces themselves never start a line. The vector is
// resized to cps.size() and keeps its capacity.
void FindLineBreaks(const std::vector<uint32_t>& cps, std::vector<uint8_t>& breakBefore);

// Spaces that separate words (the no-break space separates but never breaks), and marks that sit on
// the character before them.
bool IsSpaceChar(uint32_t cp);
bool IsCombiningMark(uint32_t cp);

// Whether Thai breaks at dictionary word boundaries in this build.
bool ThaiWordBreaks();

}  // namespace eng
