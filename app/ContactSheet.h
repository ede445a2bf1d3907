#pragma once
// The contact sheet: every building of every city (icon, level and name in the current language), then
// the chests, items, boosts, rewards, UI icons, goal icons, postcards and board pictures, each under its
// heading, on one picture - so the whole art set and its translations can be checked at a glance.
#include <string>

namespace ContactSheet {

// Builds the sheet in a headless engine and writes it as PNG. Needs the data tables loaded.
// Answers the exit code: 0, or 1 after one line saying what failed.
int Write(const std::string& path);

}  // namespace ContactSheet
