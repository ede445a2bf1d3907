#pragma once
// The spawner's and the level progress's narrow calls into features that live elsewhere (buffs,
// tutorial, sound, notices). Each has a sound answer until a handler is installed
// (game/main/InstallHouseSpawnerLinks.cpp installs the real ones).
#include <functional>
#include <string>
#include <string_view>

struct HouseSpawnerLinks {
    std::function<bool()> hasFasterBoxBuff;   // default false
    std::function<bool()> hasBetterBoxBuff;   // default false
    std::function<float()> mysteryBuff;       // summed mystery-chance bonus; default 0
    std::function<bool()> tutorialPending;    // first-run tutorial not done yet; default false
    std::function<bool()> tutorialRunning;    // it is on screen now; default false
    std::function<void(std::string_view)> playSound;  // "box", "prize", "chest"; default silent
    std::function<void()> showNoSlotTip;      // the shop's no-tank tip; default a log line
    // Short notice (content may be empty); default a log line.
    std::function<void(std::string_view content, std::string_view title)> showNotice;
    // The notice with a picture of what was won (the new tank of a level-up); default the plain notice.
    std::function<void(std::string_view content, std::string_view title, std::string_view picture)> showPictureNotice;

    bool HasFasterBoxBuff() const { return hasFasterBoxBuff && hasFasterBoxBuff(); }
    bool HasBetterBoxBuff() const { return hasBetterBoxBuff && hasBetterBoxBuff(); }
    float MysteryBuff() const { return mysteryBuff ? mysteryBuff() : 0.f; }
    bool TutorialPending() const { return tutorialPending && tutorialPending(); }
    bool TutorialRunning() const { return tutorialRunning && tutorialRunning(); }
    void PlaySound(std::string_view name) const {
        if (playSound) playSound(name);
    }
    void ShowNoSlotTip() const;
    void ShowNotice(std::string_view content, std::string_view title) const;
    void ShowPictureNotice(std::string_view content, std::string_view title, std::string_view picture) const;
    // The built-in answers of the two that do more than answer "no".
    static void DefaultShowNoSlotTip();
    static void DefaultShowNotice(std::string_view content, std::string_view title);

    // The installed handlers (one set for the process).
    static HouseSpawnerLinks& Current();
    static void Reset() { Current() = HouseSpawnerLinks{}; }
};
