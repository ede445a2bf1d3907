// Settings screen, sound and haptics: what is stored, what a new run applies, what plays.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "game/services/ABTestHelper.h"
#include "game/services/Settings.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/services/notifications/NotificationUtils.h"
#include "game/shell/HapticManager.h"
#include "game/shell/SettingsLinks.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/SoundManager.h"
#include "ShellFixture.h"

namespace {

class SettingsSoundTest : public ShellFixture {
protected:
    void SetUp() override {
        eng::SetAudio(eng::CreateSilentAudio());
        ShellFixture::SetUp();
    }
    void TearDown() override {
        Settings::ResetToDefaults();
        SettingsLinks::Reset();
        ABTestHelper::Instance().Answers().ClearOverrides();
        ShellFixture::TearDown();
    }
    SettingsUI& ui() { return *SettingsUI::instance; }
    SoundManager& sound() { return *SoundManager::instance; }
    const eng::SilentAudioLog& audio() { return *eng::GetSilentAudioLog(); }
    void Tap(const char* path) { engine().Find(std::string("/DialogCanvas/SettingsUI/") + path)->GetComponent<eng::Button>()->Press(); }
};

TEST_F(SettingsSoundTest, FirstStartHasEverythingOnAndStoresIt) {
    ASSERT_NE(SoundManager::instance, nullptr);
    EXPECT_TRUE(sound().isSound);
    EXPECT_TRUE(sound().isMusic);
    EXPECT_TRUE(HapticManager::instance->IsHapticOn());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("SOUND"), 0);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("MUSIC"), 0);
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_TRUE(audio().musicLoop);
    EXPECT_FLOAT_EQ(audio().musicVolume, 1.0f);
    EXPECT_TRUE(ui().soundSwitch->isOn());
    EXPECT_TRUE(ui().hapticSwitch->isOn());
}

TEST_F(SettingsSoundTest, SwitchesAreStoredAndANewRunStartsWithThem) {
    ui().OnOpenBtnClick();
    Tap("Panel/MusicRow/Switch");
    Tap("Panel/SoundRow/Switch");
    Tap("Panel/HapticRow/Switch");
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("MUSIC"), 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("SOUND"), 1);
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("HAPTIC"), 0);
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.0f);
    EXPECT_FALSE(ui().musicSwitch->isOn());
    eng::Node* soundIcon = engine().Find("/DialogCanvas/SettingsUI/Panel/SoundRow/Icon");
    ASSERT_TRUE(soundIcon->GetComponent<eng::UiImage>()->sprite);
    EXPECT_EQ(soundIcon->GetComponent<eng::UiImage>()->sprite->name, "Sprites/UI/sound_off");

    StartEngine();
    EXPECT_FALSE(sound().isMusic);
    EXPECT_FALSE(sound().isSound);
    EXPECT_FALSE(HapticManager::instance->IsHapticOn());
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.0f);  // the new music source starts muted
    EXPECT_FALSE(ui().musicSwitch->isOn());
    EXPECT_FALSE(ui().soundSwitch->isOn());
    EXPECT_FALSE(ui().hapticSwitch->isOn());

    ui().OnOpen();
    Tap("Panel/MusicRow/Switch");
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("MUSIC"), 0);
    EXPECT_FLOAT_EQ(audio().musicVolume, 1.0f);
}

TEST_F(SettingsSoundTest, MusicSwitchedOnInARunThatStartedMutedStartsTheTrack) {
    PersistenDataHelper::SetInt("MUSIC", 1);
    StartEngine();
    eng::Audio().StopMusic();  // the launch screen keeps the track off and starts it only when music is on
    ASSERT_FALSE(audio().musicPlaying);
    ui().OnOpen();
    Tap("Panel/MusicRow/Switch");
    EXPECT_TRUE(audio().musicPlaying);
    EXPECT_EQ(audio().music, sound().musicSource.clip);
    EXPECT_TRUE(audio().musicLoop);
    EXPECT_FLOAT_EQ(audio().musicVolume, 1.0f);
    Tap("Panel/MusicRow/Switch");
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.0f);
}

TEST_F(SettingsSoundTest, EffectsPlayOnlyWhenOnAndInTheForeground) {
    const size_t before = audio().effects.size();
    sound().PlayClickPrize();
    ASSERT_EQ(audio().effects.size(), before + 1);
    EXPECT_EQ(audio().effects.back(), "Audio/prize");
    EXPECT_FLOAT_EQ(audio().effectsVolume, 0.7f);

    sound().TurnSound(false);
    EXPECT_FALSE(sound().PlaySingle(sound().clickBox, 1));
    sound().TurnSound(false);

    engine().SendPause(true);
    EXPECT_TRUE(sound().isPaused);
    EXPECT_TRUE(audio().paused);
    EXPECT_FALSE(sound().PlaySingle(sound().clickBox, 1));
    engine().SendPause(false);
    EXPECT_FALSE(audio().paused);
    EXPECT_TRUE(sound().PlaySingle(sound().clickBox, 1));

    EXPECT_FALSE(sound().PlaySingle("Audio/no_such_clip", 1));
    EXPECT_EQ(audio().effects.size(), before + 2);
}

TEST_F(SettingsSoundTest, HapticsReachTheDeviceOnlyWhileSwitchedOn) {
    HapticManager& h = *HapticManager::instance;
    h.Generate(UIFeedbackType::ImpactLight);
    h.Generate(UIFeedbackType::Error);
    ASSERT_EQ(haptics_->calls.size(), 2u);
    EXPECT_EQ(haptics_->calls[1], eng::HapticKind::Heavy);
    h.ChangeHapticSwitchState();
    h.Generate(UIFeedbackType::ImpactLight);
    EXPECT_EQ(haptics_->calls.size(), 2u);
}

TEST_F(SettingsSoundTest, WithoutTheHapticSettingTheRowIsHiddenAndHapticsOff) {
    ABTestHelper::Instance().Answers().SetOverride("HasHaptic", 0);
    StartEngine();
    EXPECT_FALSE(HapticManager::instance->IsHapticOn());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("HAPTIC"), 0);
    EXPECT_FALSE(ui().hapticButton->activeSelf());
}

TEST_F(SettingsSoundTest, ResidentNotificationSwitchFlipsItsKey) {
    ABTestHelper::Instance().Answers().SetOverride("HasNotificationResident", 1);
    NotificationUtils::showNotification();
    ui().OnOpen();
    Tap("Panel/NotiRow/Switch");
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("ResidentNotification"), 0);
    EXPECT_FALSE(NotificationUtils::IsResidentShown());
    Tap("Panel/NotiRow/Switch");
    EXPECT_EQ(PersistenDataHelper::Store().GetInt("ResidentNotification"), 1);
    EXPECT_TRUE(NotificationUtils::IsResidentShown());
    NotificationUtils::dismissNotification();
}

TEST_F(SettingsSoundTest, FeedbackMailGoesOnlyToOnePlainAddress) {
    // The remote configuration hands over the address; only one plain address is mailed.
    RemoteConfigManager* remote = engine().CreateNode("Remote")->AddComponent<RemoteConfigManager>();
    for (const char* hostile : {"evil@x.com?bcc=all@x.com", "a@b.com,c@d.com", "a@b.com\nBcc:x@y.com", "not an address"}) {
        remote->feedbackMail = hostile;
        EXPECT_FALSE(ui().OnFeedbackClick()) << hostile;
    }
    EXPECT_TRUE(urls_->opened.empty());

    remote->feedbackMail = "help@finmerry.example";
    ASSERT_TRUE(ui().OnFeedbackClick());
    ASSERT_EQ(urls_->opened.size(), 1u);
    const std::string& link = urls_->opened[0];
    EXPECT_EQ(link.rfind("mailto:help@finmerry.example?subject=%E3%80%90Finmerry%20Android%E3%80%91Feedback&body=", 0), 0u)
        << link;
    EXPECT_NE(link.find("Version%3A%200.1.0"), std::string::npos) << link;
    EXPECT_EQ(link.find(' '), std::string::npos);
}

TEST_F(SettingsSoundTest, EmptyLinksOpenNothing) {
    ui().OpenPrivacyPolicy();
    ui().OpenUserAgreement();
    EXPECT_TRUE(urls_->opened.empty());
    ASSERT_TRUE(Settings::Set(SettingsKey::PrivacyUrl, "https://finmerry.example/privacy"));
    ui().OpenPrivacyPolicy();
    EXPECT_EQ(urls_->opened, std::vector<std::string>{"https://finmerry.example/privacy"});
}

TEST_F(SettingsSoundTest, TestCodesComeFromTheSettingsAndAreOffByDefault) {
    int64_t credited = 0;
    SettingsLinks::Current().addTestCoins = [&](int64_t n) { credited += n; };
    auto typeAndOk = [&](const char* code) {
        ui().OnOpen();
        ui().OpenTest();
        ui().input->SetText(code);
        ui().okBtn->Press();
    };
    typeAndOk("");
    typeAndOk("123");
    EXPECT_EQ(credited, 0);

    ASSERT_TRUE(Settings::Set(SettingsKey::TestCodeCoins, "481"));
    typeAndOk("123");
    EXPECT_EQ(credited, 0);
    typeAndOk("481");
    EXPECT_EQ(credited, SettingsUI::kTestCoins);
    // The screen goes back to its settings panel and closes.
    EXPECT_FALSE(ui().node()->activeSelf());
    EXPECT_TRUE(ui().settingsPanel->activeSelf());
    EXPECT_FALSE(ui().testPanel->activeSelf());
    EXPECT_EQ(ui().input->text(), "");
}

}  // namespace
