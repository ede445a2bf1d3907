#include "game/board/BoardLinks.h"
#include "game/main/FeatureLinks.h"
#include "game/shell/SettingsLinks.h"
#include "game/shell/web/WebViewController.h"

// The settings' test code credits the coins; the policy pages open in the game's page frame.
void InstallSettingsLinks() {
    SettingsLinks links;
    links.addTestCoins = [](int64_t n) { BoardLinks::AddCoins(n); };
    // The policy pages open in the game's own page frame (or the helper window in front of it).
    links.openPolicyPage = [](const std::string& url) {
        WebViewController* c = WebViewController::controller;
        return c != nullptr && c->openWebView(url, "policy");
    };
    SettingsLinks::Current() = std::move(links);
}
