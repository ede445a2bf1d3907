#pragma once
// The economy's narrow calls into features that live elsewhere: whether ad videos are on, whether the
// first-run tutorial is pending or on screen, whether a feature guide points at a button, whether the
// mystery screen is open. Each has a neutral answer until its owner installs a handler.
#include <functional>

struct EconomyLinks {
    std::function<bool()> openAd;          // ad videos switched on; default true
    std::function<bool()> tutorialRunning; // the tutorial is on screen now; default false
    std::function<bool()> guideShowing;    // a feature guide points at its button now; default false
    std::function<bool()> mysteryShown;    // the mystery screen is open; default false

    bool OpenAd() const { return openAd ? openAd() : true; }
    // The tutorial should still run (the board's answer).
    bool ShouldTutorial() const;
    bool TutorialRunning() const { return tutorialRunning && tutorialRunning(); }
    bool GuideShowing() const { return guideShowing && guideShowing(); }
    bool MysteryShown() const { return mysteryShown && mysteryShown(); }

    static EconomyLinks& Current();
    static void Reset() { Current() = EconomyLinks{}; }
};
