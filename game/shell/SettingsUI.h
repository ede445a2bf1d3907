#pragma once
// The settings screen: switches for sound effects, music, haptics and the resident notification, the
// app version, the privacy policy, the user agreement and the feedback mail. Template "SettingsUI".
//
// The privacy and agreement links and the feedback address are settings; the remote configuration may
// hand over another feedback address (RemoteConfigManager). The hidden test panel takes the two test
// codes from the settings (empty: no code works); the typed code is never logged. The coins code credits
// through SettingsLinks.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Button;
class Text;
class UiImage;
class InputField;
}  // namespace eng

class SoundManager;
class HapticManager;

// An on/off picture; the row's icon, when given, follows it (a crossed-out speaker when off).
class Switch : public eng::Component {
public:
    eng::Handle<eng::UiImage> image;
    std::string spriteOn = "Sprites/UI/toggle_on";
    std::string spriteOff = "Sprites/UI/toggle_off";
    eng::Handle<eng::UiImage> icon;
    std::string iconOn;
    std::string iconOff;
    void Awake() override;
    void Set(bool on);
    bool isOn() const { return on_; }

private:
    bool on_ = false;
};

class SettingsUI : public SingletonDialog<SettingsUI> {
public:
    static constexpr const char* TypeName = "SettingsUI";  // its template
    static constexpr const char* kTemplate = TypeName;
    static constexpr const char* kResidentKey = "ResidentNotification";
    static constexpr int64_t kTestCoins = 999999999999999;

    eng::Handle<eng::Node> manager;  // carries the sound and haptic managers; the shared ones when unset
    eng::Handle<Switch> soundSwitch;
    eng::Handle<Switch> musicSwitch;
    eng::Handle<Switch> hapticSwitch;
    eng::Handle<Switch> notiSwitch;
    eng::Handle<eng::Node> hapticButton;
    eng::Handle<eng::Node> testButton;
    eng::Handle<eng::Text> version;
    eng::Handle<eng::Text> languageName;
    std::string versionName;
    eng::Handle<eng::Node> settingsPanel;
    eng::Handle<eng::Node> testPanel;
    eng::Handle<eng::InputField> input;
    eng::Handle<eng::Button> okBtn;

    void OnOpenBtnClick();
    void OnOpen();
    void OnClose();
    void OnSoundClick();
    void OnMusicClick();
    void OnHapticClick();
    void OnNotiClick();
    // The language row's arrows: the previous or next of the twelve languages, applied at once.
    void OnLanguageStep(int step);
    // The policy pages: through the game's page frame when it can show them, else the desktop's browser;
    // without an address, or when neither can open it, the player is told.
    static void OpenPrivacyPolicy();
    static void OpenUserAgreement();
    // Answers whether a mail was opened.
    bool OnFeedbackClick();
    // The notice shown for a link or address the settings do not give.
    static void ShowPageNotAvailable();
    bool IsTestMode() const { return false; }
    void OpenTest();
    void OnOkBtnClicked();

    static void BuildTemplate(eng::Node& root);
    // Builds the settings button into a node (the top bar); it opens the screen.
    static eng::Node* AttachSettingsButton(eng::Node* parent);

protected:
    void OnDialogAwake() override;

private:
    SoundManager* Sound() const;
    HapticManager* Haptic() const;
    void RefreshSwitches();
    void RefreshTexts();
};
