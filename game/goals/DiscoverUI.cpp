/*
 * Announces a newly discovered building. The MergeDiscover listener filters the event and passes
 * the building to Open, which fills the panel, reports usage and starts the per-level counters
 * afresh. Close hides the panel and then runs follow-ups that depend on the current city's
 * discoverRebuild level. Sharing uses the building and id that Open stored.
 */
#include "game/goals/DiscoverUI.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/KelpPersistenDataHelper.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/BuildingSData.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"
#include "game/goals/GoalWidgets.h"
#include "game/goals/GoalsLinks.h"
#include "game/services/ABTestHelper.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/share/Share.h"
#include "game/shell/share/ShareFeature.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"

namespace {
constexpr const char* kTag = "DiscoverUI";

std::string FloatText(float v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void DiscoverUI::OnDialogAwake() {
    panel = node()->Find("Panel");
    confirmButton = node()->Find("Panel/ConfirmBtn");
    if (eng::Node* n = node()->Find("Panel/Name")) buildingTitle = n->GetComponent<eng::Text>();
    if (eng::Node* n = node()->Find("Panel/Level")) levelText = n->GetComponent<eng::Text>();
    if (eng::Node* n = node()->Find("Panel/Fish")) buildingImg = n->GetComponent<eng::UiImage>();
    GoalUi::OnClick(confirmButton.Get(), [this] { Close(); });
    GoalUi::OnClick(node()->Find("Panel/ShareBtn"), [this] { OnClickShare(); });
    EventManager::Instance().AddEventListener(EventDefine::MergeDiscover, this, &DiscoverUI::OnDiscover);
    subscribed_ = true;
}

void DiscoverUI::OnDialogDestroy() {
    if (subscribed_) EventManager::Instance().RemoveEventListener(EventDefine::MergeDiscover, this, &DiscoverUI::OnDiscover);
    subscribed_ = false;
}

void DiscoverUI::OnDiscover(void*, EventArgs* args) {
    // An event that arrives while the tutorial is due is dropped, not queued, and timeOfDiscoverUp
    // is then neither reported nor reset here.
    if (BoardLinks::ShouldTutorial()) return;
    // The cast gives null for missing arguments or arguments of another type, so such events are
    // ignored.
    auto* a = dynamic_cast<MergeDiscoverArgs*>(args);
    if (a && a->building) Open(a->building);
}

void DiscoverUI::Open(const BuildingSData* data) {
    if (!data) return;
    building = data;
    City& city = CityManager::Instance().currentCity();
    // The time is copied before it is zeroed: the report below needs the old value, while the city
    // starts counting towards the next discovery from 0.
    const float minutes = city.timeOfDiscoverUp;
    city.timeOfDiscoverUp = 0;
    CityManager::Instance().MarkDirty();
    UsageMap values = {{"record", std::to_string(data->level)}, {"time", FloatText(minutes)}};
    UsageAnalytics::Record("Marivane_Newhousepop_Show", values);
    eng::Log::Info(kTag, "==> discover up : " + std::to_string(data->level) + ", time : " + FloatText(minutes));
    if (buildingTitle) buildingTitle->SetText(data->translatedTitle());
    if (buildingImg && !buildingImg->SetSpritePath("Sprites/Buildings/" + data->icon)) buildingImg->sprite = nullptr;
    buildingId = data->id;
    if (levelText) levelText->SetText(StringFormat(StaticDataManager::TranslateTitle("Level: {0}"), data->level));
    node()->SetAsLastSibling();
    Show();
    if (confirmButton) confirmButton->SetActive(true);
    LevelUpUsage();
}

void DiscoverUI::LevelUpUsage() {
    // In other cities nothing is sent and the counters are not reset, so their values carry on
    // until a discovery in this city.
    if (CityManager::Instance().currentCityName() != "Shanghai") return;
    const int32_t kMax = 1'000'000'000;
    UsageMap values = {{"luckydraw_total", std::to_string(GoalStore::Int("luckydraw_total", 0, kMax))},
                       {"luckydrawt_level", std::to_string(GoalStore::Int("luckydraw_level", 0, kMax))},
                       {"video", KelpPersistenDataHelper::GetVideoUsageStr()},
                       {"video_total", std::to_string(GoalStore::Int("video_total", 0, kMax))},
                       {"video_level", std::to_string(GoalStore::Int("video_level", 0, kMax))}};
    UsageAnalytics::Record("Level_data", values);
    // The resets must follow the report, which reads the same per-level counters; done earlier, it
    // would send zeros. The two totals are not reset here.
    KelpPersistenDataHelper::ResetLevel();
    PersistenDataHelper::SetInt("luckydraw_level", 0);
    PersistenDataHelper::SetInt("video_level", 0);
}

void DiscoverUI::RevealGuard(bool onlyEarlyLevels) {
    const int32_t level = CityManager::Instance().currentCity().discoverRebuild;
    // With the early limit on, levels up to 9 pass and 10 and above stop here. Close uses the
    // limit, while CheckAndUnlockGuardDialog goes without it.
    if (onlyEarlyLevels && level > 9) return;
    const GoalsLinks& links = GoalsLinks::Current();
    if (links.CanRevealSushiEntry(level)) links.RevealSushiEntry();
}

void DiscoverUI::Close() {
    RevealGuard(true);
    Hide();
    const int32_t level = CityManager::Instance().currentCity().discoverRebuild;
    // The level steps add up: at 3 or 4 only the tutorial call runs, from 5 on the red dot refresh
    // runs as well. Both come after Hide, so they start with this panel already closed.
    if (level >= 3) BoardLinks::TutorialNext();
    if (level >= 5) EventManager::Instance().DispatchEvent(EventDefine::RefreshPhoneRedDot, this, nullptr);
}

void DiscoverUI::AdCloseCallback() {
    // The wheel is opened first if the test group has it; the reveal check then runs in both
    // cases.
    if (ABTestAutoHelper::Instance().GetDIV_LEVEL_SPIN_WHEEL() != 0) GoalsLinks::Current().OpenLevelWheel();
    CheckAndUnlockGuardDialog();
}

void DiscoverUI::CheckAndUnlockGuardDialog() { RevealGuard(false); }

std::string DiscoverUI::ShareText() const {
    // The conditional produces a temporary string, and binding it to a const reference keeps it
    // alive until the function returns.
    const std::string& format = Share::SHARE_URL.empty() ? std::string(kDefaultShareLink) : Share::SHARE_URL;
    return StringFormat(format, buildingId, Share::CityCode(CityManager::Instance().currentCityName()));
}

void DiscoverUI::OnClickShare() {
    UsageAnalytics::Record("Marivane_Newhousepop_Share_Click");
    // The newer share needs both the test switch and a building from an earlier Open; if either is
    // lacking, the plain text link is shared.
    if (ABTestHelper::Instance().HasNewShare() && building) {
        ShareFeature::ShareDiscovery(*building);
        return;
    }
    Share::NativeShare(ShareText());
}

// OnDialogAwake finds the parts by the names given here. Renaming Name, Level or Fish leaves its
// handle empty, and Open then skips that part without a message.
void DiscoverUI::BuildTemplate(eng::Node& root) {
    eng::Node* panel = GoalUi::DialogPanel(root, "New Fish!", {560, 700});
    if (eng::Node* close = root.Find("Panel/CloseBtn")) close->SetActive(false);  // the OK button closes it
    ShellUi::Image(panel, "Glow", "Sprites/UI/level_frame", {280, 280}, {0, -90}, eng::Color{1, 0.95f, 0.75f, 0.6f});
    ShellUi::Image(panel, "Fish", "", {240, 240}, {0, -90})->preserveAspect = true;
    eng::Text* name = ShellUi::Label(panel, "Name", "", {480, 56}, {0, 80}, 36, eng::TextAlign::Center, GoalUi::kDarkText);
    name->style.bold = true;
    ShellUi::Label(panel, "Level", "", {480, 44}, {0, 130}, 28, eng::TextAlign::Center, GoalUi::kDarkText);
    ShellUi::Button(panel, "ShareBtn", "Sprites/UI/button_blue", {200, 84}, {-115, 250}, "Share", 30);
    ShellUi::Button(panel, "ConfirmBtn", "Sprites/UI/button_green", {200, 84}, {115, 250}, "OK", 32);
    root.AddComponent<DiscoverUI>();
    root.SetActive(false);
}
