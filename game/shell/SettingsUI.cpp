#include "game/shell/SettingsUI.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"
#include "game/services/Settings.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/services/notifications/NotificationUtils.h"
#include "game/shell/LanguageSelect.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/HapticManager.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SettingsLinks.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"
#include "game/shell/SoundManager.h"
#include "game/shell/TextConst.h"

// ---------------------------------------------------------------------------------------- Switch

void Switch::Awake() {
    if (!image) image = GetComponent<eng::UiImage>();
}

void Switch::Set(bool on) {
    on_ = on;
    if (image) image->SetSpritePath(on ? spriteOn : spriteOff);
    if (icon && !iconOn.empty() && !iconOff.empty()) icon->SetSpritePath(on ? iconOn : iconOff);
}

// ------------------------------------------------------------------------------------ SettingsUI

namespace {
const char* OnOff(bool on) { return on ? "on" : "off"; }

template <class T>
eng::Handle<T> Find(eng::Node* root, std::string_view path) {
    eng::Node* n = root->Find(path);
    return n ? eng::Handle<T>(n->GetComponent<T>()) : eng::Handle<T>();
}
}  // namespace

SoundManager* SettingsUI::Sound() const {
    if (manager)
        if (auto* s = manager->GetComponent<SoundManager>()) return s;
    return SoundManager::instance;
}

HapticManager* SettingsUI::Haptic() const {
    if (manager)
        if (auto* h = manager->GetComponent<HapticManager>()) return h;
    return HapticManager::instance;
}

void SettingsUI::OnDialogAwake() {
    eng::Node* root = node();
    settingsPanel = root->Find("Panel");
    testPanel = root->Find("TestPanel");
    soundSwitch = Find<Switch>(root, "Panel/SoundRow/Switch");
    musicSwitch = Find<Switch>(root, "Panel/MusicRow/Switch");
    hapticSwitch = Find<Switch>(root, "Panel/HapticRow/Switch");
    notiSwitch = Find<Switch>(root, "Panel/NotiRow/Switch");
    hapticButton = root->Find("Panel/HapticRow");
    testButton = root->Find("Panel/TestBtn");
    version = Find<eng::Text>(root, "Panel/Version");
    languageName = Find<eng::Text>(root, "Panel/LangRow/Name");
    input = Find<eng::InputField>(root, "TestPanel/Input");
    okBtn = Find<eng::Button>(root, "TestPanel/OkBtn");

    RefreshSwitches();
    if (hapticButton) hapticButton->SetActive(HapticManager::ShouldShowHapticSetting());
    if (testButton) testButton->SetActive(false);
    if (testPanel) testPanel->SetActive(false);
    versionName = eng::Device().AppVersion();
    RefreshTexts();

    auto bind = [root](std::string_view path, std::function<void()> fn) {
        if (eng::Node* n = root->Find(path))
            if (auto* b = n->GetComponent<eng::Button>()) b->onClick.AddListener(std::move(fn));
    };
    bind("Panel/SoundRow/Switch", [this] { OnSoundClick(); });
    bind("Panel/MusicRow/Switch", [this] { OnMusicClick(); });
    bind("Panel/HapticRow/Switch", [this] { OnHapticClick(); });
    bind("Panel/NotiRow/Switch", [this] { OnNotiClick(); });
    bind("Panel/LangRow/Prev", [this] { OnLanguageStep(-1); });
    bind("Panel/LangRow/Next", [this] { OnLanguageStep(1); });
    bind("Panel/PrivacyBtn", [this] { OpenPrivacyPolicy(); });
    bind("Panel/AgreementBtn", [this] { OpenUserAgreement(); });
    bind("Panel/FeedbackBtn", [this] { OnFeedbackClick(); });
    bind("Panel/CloseBtn", [this] { OnClose(); });
    bind("Panel/TestBtn", [this] { OpenTest(); });
    bind("TestPanel/OkBtn", [this] { OnOkBtnClicked(); });
}

void SettingsUI::RefreshSwitches() {
    if (soundSwitch) soundSwitch->Set(!PersistenDataHelper::ReadBool(SoundManager::kSoundKey, false));
    if (musicSwitch) musicSwitch->Set(!PersistenDataHelper::ReadBool(SoundManager::kMusicKey, false));
    if (hapticSwitch) hapticSwitch->Set(PersistenDataHelper::ReadBool(HapticManager::kHapticKey, true));
    if (notiSwitch) notiSwitch->Set(PersistenDataHelper::ReadBool(kResidentKey, true));
}

// The texts this screen formats itself; the labels with their own translation follow the language alone.
void SettingsUI::RefreshTexts() {
    if (version) version->SetText(StringFormat(StaticDataManager::TranslateTitle("Version:{0}"), versionName));
    if (languageName) languageName->SetText(LanguageSelect::Choices()[LanguageSelect::CurrentChoice()].ownName);
}

void SettingsUI::OnLanguageStep(int step) {
    const auto choices = LanguageSelect::Choices();
    const auto n = static_cast<int>(choices.size());
    const int next = ((static_cast<int>(LanguageSelect::CurrentChoice()) + step) % n + n) % n;
    LanguageSelect::Choose(choices[static_cast<size_t>(next)].code);
    RefreshTexts();
}

void SettingsUI::OnOpenBtnClick() {
    UsageAnalytics::Record("Marivane_Homepage_Setting_Click");
    OnOpen();
}

void SettingsUI::OnOpen() {
    UsageAnalytics::Record("Marivane_Settingpage_Show");
    RefreshSwitches();
    RefreshTexts();
    node()->SetAsLastSibling();
    node()->SetActive(true);
}

void SettingsUI::OnClose() {
    UsageAnalytics::Record("Marivane_Settingpage_Back_Click");
    node()->SetActive(false);
}

void SettingsUI::OnSoundClick() {
    SoundManager* sound = Sound();
    if (!sound) return;
    sound->TurnSound(false);
    if (soundSwitch) soundSwitch->Set(sound->isSound);
    UsageAnalytics::Record("Marivane_Settingpage_Sound_Click", OnOff(sound->isSound));
}

void SettingsUI::OnMusicClick() {
    SoundManager* sound = Sound();
    if (!sound) return;
    sound->TurnMusic(false);
    if (musicSwitch) musicSwitch->Set(sound->isMusic);
    UsageAnalytics::Record("Marivane_Settingpage_Music_Click", OnOff(sound->isMusic));
}

void SettingsUI::OnHapticClick() {
    HapticManager* haptic = Haptic();
    if (!haptic) return;
    haptic->ChangeHapticSwitchState();
    if (hapticSwitch) hapticSwitch->Set(haptic->isHaptic);
    UsageAnalytics::Record("Marivane_Homepage_Setting_Click", OnOff(haptic->isHaptic));
}

void SettingsUI::OnNotiClick() {
    if (PersistenDataHelper::ReadBool(kResidentKey, true)) {
        PersistenDataHelper::SetInt(kResidentKey, 0);
        NotificationUtils::dismissNotification();
    } else {
        PersistenDataHelper::SetInt(kResidentKey, 1);
        NotificationUtils::showNotification();
    }
    if (notiSwitch) notiSwitch->Set(PersistenDataHelper::ReadBool(kResidentKey, true));
}

// A link this build has no address for: the player hears why nothing opens.
void SettingsUI::ShowPageNotAvailable() {
    if (NoticeUI* notice = NoticeUI::Instance()) notice->OpenNotice("This page is not available yet.", "Sorry");
}

namespace {
void OpenPolicy(const std::string& link) {
    if (SettingsLinks::Current().OpenPolicyPage(link)) return;
    if (eng::UrlOpener().Open(link)) return;
    if (NoticeUI* notice = NoticeUI::Instance()) notice->OpenNotice("This page could not be opened.", "Sorry");
}
}  // namespace

void SettingsUI::OpenPrivacyPolicy() {
    const std::string link = Settings::Get(SettingsKey::PrivacyUrl);
    if (link.empty()) {
        eng::Log::Error("SettingsUI", "请配置隐私协议链接");
        ShowPageNotAvailable();
        return;
    }
    UsageAnalytics::Record("Marivane_Settingpage_Privacy_Click");
    OpenPolicy(link);
}

void SettingsUI::OpenUserAgreement() {
    const std::string link = Settings::Get(SettingsKey::UserAgreementUrl);
    if (link.empty()) {
        eng::Log::Error("SettingsUI", "请配置用户协议链接");
        ShowPageNotAvailable();
        return;
    }
    UsageAnalytics::Record("Marivane_Settingpage_User_Click");
    OpenPolicy(link);
}

bool SettingsUI::OnFeedbackClick() {
    std::string address = RemoteConfigManager::FeedbackAddress();
    if (address.empty()) address = Settings::Get(SettingsKey::FeedbackAddress);
    if (address.empty()) {
        eng::Log::Warn("SettingsUI", "no feedback address is configured");
        ShowPageNotAvailable();
        return false;
    }
    return RouterManager::Get().JumpToMail(address, TextConst::GetFeedbackSubject(),
                                           TextConst::GetFeedbackBody(versionName));
}

void SettingsUI::OpenTest() {
    if (settingsPanel) settingsPanel->SetActive(false);
    if (testPanel) testPanel->SetActive(true);
}

void SettingsUI::OnOkBtnClicked() {
    const std::string code = input ? input->text() : std::string();
    const std::string coinsCode = Settings::Get(SettingsKey::TestCodeCoins);
    const std::string debugCode = Settings::Get(SettingsKey::TestCodeDebug);
    if (!code.empty() && code == coinsCode) {
        SettingsLinks::Current().AddTestCoins(kTestCoins);
    } else if (!code.empty() && code == debugCode) {
        RouterManager::Get().ShowDebugUI();
    }
    if (input) input->SetText("");
    if (testPanel) testPanel->SetActive(false);
    if (settingsPanel) settingsPanel->SetActive(true);
    node()->SetActive(false);
}

// ---------------------------------------------------------------------------------------- layout

namespace {
// A row with an icon, its label and a switch; with an off icon the icon follows the switch.
void Row(eng::Node* panel, const char* name, const char* icon, const char* iconOff, const char* label, float y) {
    eng::Node* row = ShellUi::Child(panel, name, {520, 90}, {0, y});
    eng::UiImage* image = ShellUi::Image(row, "Icon", icon, {70, 70}, {-215, 0});
    ShellUi::Label(row, "Label", label, {260, 70}, {-40, 0}, 32, eng::TextAlign::Left, eng::Color{0.3f, 0.2f, 0.1f, 1});
    eng::Button* b = ShellUi::Button(row, "Switch", "Sprites/UI/toggle_on", {130, 64}, {185, 0});
    auto* sw = b->node()->AddComponent<Switch>();
    if (iconOff) {
        sw->icon = image;
        sw->iconOn = icon;
        sw->iconOff = iconOff;
    }
}
}  // namespace

void SettingsUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);

    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {600, 900})->node();
    panel->raycastTarget = true;
    panel->AddComponent<BaseDialog>();
    ShellUi::Image(panel, "Header", "Sprites/UI/panel_header", {420, 100}, {0, -430});
    eng::Text* title = ShellUi::Label(panel, "Title", "Settings", {340, 72}, {0, -430}, 44);
    title->style.bold = true;
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {270, -420});
    close->node()->AddComponent<CloseButton>()->setUpdate = true;

    Row(panel, "SoundRow", "Sprites/UI/sound_on", "Sprites/UI/sound_off", "Sound", -335);
    Row(panel, "MusicRow", "Sprites/UI/music_on", "Sprites/UI/music_off", "Music", -250);
    Row(panel, "HapticRow", "Sprites/UI/vibrate_on", "Sprites/UI/vibrate_off", "Vibration", -165);
    Row(panel, "NotiRow", "Sprites/UI/info", nullptr, "Notification", -80);
    // The language by its own name between two arrows.
    eng::Node* lang = ShellUi::Child(panel, "LangRow", {520, 90}, {0, 5});
    ShellUi::Image(lang, "Icon", "Sprites/UI/language", {70, 70}, {-215, 0});
    ShellUi::Label(lang, "Label", "Language", {150, 70}, {-95, 0}, 32, eng::TextAlign::Left, eng::Color{0.3f, 0.2f, 0.1f, 1});
    ShellUi::Button(lang, "Prev", "Sprites/UI/arrow_left", {56, 56}, {14, 0});
    eng::Node* name = ShellUi::Child(lang, "Name", {150, 60}, {127, 0});
    ShellUi::BoldText(name, 28, eng::Color{0.1f, 0.3f, 0.55f, 1}, eng::TextAlign::Center, /*wrap=*/false);
    ShellUi::Button(lang, "Next", "Sprites/UI/arrow_right", {56, 56}, {232, 0});

    ShellUi::Button(panel, "PrivacyBtn", "Sprites/UI/button_blue", {400, 76}, {0, 105}, "Privacy Policy", 28);
    ShellUi::Button(panel, "AgreementBtn", "Sprites/UI/button_blue", {400, 76}, {0, 190}, "User Agreement", 28);
    eng::Button* feedback = ShellUi::Button(panel, "FeedbackBtn", "Sprites/UI/button_yellow", {400, 76}, {0, 275});
    ShellUi::Image(feedback->node(), "Icon", "Sprites/UI/mail", {50, 50}, {-130, 0})->node()->blocksInput = false;
    eng::Text* feedbackText = ShellUi::Label(feedback->node(), "Text", "Feedback", {300, 76}, {20, 0}, 28);
    feedbackText->style.bold = true;  // like the other buttons' labels
    feedbackText->color = eng::Color{0.45f, 0.25f, 0.05f, 1};  // dark on the light yellow
    feedbackText->node()->blocksInput = false;
    ShellUi::Label(panel, "Version", "Version:{0}", {500, 50}, {0, 370}, 24, eng::TextAlign::Center,
                   eng::Color{0.45f, 0.4f, 0.35f, 1});
    ShellUi::Button(panel, "TestBtn", "Sprites/UI/button_grey", {80, 50}, {240, 400});

    eng::Node* test = ShellUi::Image(&root, "TestPanel", "Sprites/UI/panel", {560, 400})->node();
    test->raycastTarget = true;
    eng::UiImage* field = ShellUi::Image(test, "Input", "Sprites/UI/bar_bg", {420, 80}, {0, -50});
    field->node()->raycastTarget = true;
    auto* in = field->node()->AddComponent<eng::InputField>();
    eng::Node* textNode = ShellUi::Child(field->node(), "Text", {400, 70});
    auto* t = textNode->AddComponent<eng::Text>();
    t->style.size = 32;
    t->style.align = eng::TextAlign::Center;
    t->color = eng::Color{0.2f, 0.2f, 0.2f, 1};
    in->textComponent = t;
    in->characterLimit = 16;
    ShellUi::Button(test, "OkBtn", "Sprites/UI/button_green", {220, 84}, {0, 90}, "OK", 32);

    root.AddComponent<SettingsUI>();
    root.SetActive(false);
}

eng::Node* SettingsUI::AttachSettingsButton(eng::Node* parent) {
    if (!parent) return nullptr;
    eng::Button* b = ShellUi::Button(parent, "SettingsButton", "Sprites/UI/settings", {90, 90}, {});
    eng::Node* n = b->node();
    n->anchorMin = n->anchorMax = {1, 0};
    n->pivot = {1, 0};
    n->anchoredPosition = {-16, 16};
    b->onClick.AddListener([] {
        if (instance) instance->OnOpenBtnClick();
        else eng::Log::Warn("SettingsUI", "the settings screen is not built");
    });
    return n;
}
