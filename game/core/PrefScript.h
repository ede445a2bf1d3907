#pragma once
// The preference verbs of the headless runner:
//   pref set KEY int|float|text VALUE    write KEY as the game would (text: the rest of the line, words
//                                        joined by one space; nothing after it: an empty text)
//   pref del KEY                         remove KEY
// Each write is flushed at once, so a `kill` right after keeps it and a `restart` or the next run sees it.
namespace PrefScript {

void Register();

}  // namespace PrefScript
