#pragma once
// What the engine needs to know about the program it runs: the product's name (the folder under the
// user's data, settings, cache and state folders, the installed asset folder share/<name>/assets, the
// lock file, the <NAME>_ASSETS override), the window title and the web view helper's program name. The app
// sets it once at start, before anything asks for a folder; a program that does not (a tool, a test) runs
// under its own executable's file name.
#include <string>

namespace eng {

struct AppIdentity {
    std::string productName;    // lower case, a plain file name: "mygame"
    std::string windowTitle;    // empty: the product name
    std::string webViewHelper;  // empty: <productName>-webview
};

void Configure(AppIdentity identity);
// The identity with every empty field filled in.
AppIdentity Identity();
// Shortcuts for the fields most callers want.
std::string ProductName();
// The running program's own path (/proc/self/exe), empty when it cannot be read.
std::string ExecutablePath();

}  // namespace eng
