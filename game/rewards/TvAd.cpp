#include "game/rewards/TvAd.h"

#include <climits>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/TimeUtils.h"
#include "game/rewards/RewardBuffs.h"
#include "game/rewards/RewardVideo.h"
#include "game/services/ABTestHelper.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageConst.h"

namespace {
constexpr const char* kTag = "TvAd";
constexpr const char* kNewDay = "new";
constexpr const char* kFirstCity = "Shanghai";

bool IsDayText(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != 4 && i != 7 && (s[i] < '0' || s[i] > '9')) return false;
    return TimeUtils::ParseStoredText(s + " 00:00:00").has_value();
}
}  // namespace

std::string TvAd::CityKey(const char* key) { return std::string(key) + CityManager::Instance().currentCityName(); }

int32_t TvAd::adCount() { return PersistenDataHelper::ReadInt(CityKey(TV_AD_COUNT_TODATE), 0, INT32_MAX, 0); }
void TvAd::adCount(int32_t n) { PersistenDataHelper::SetInt(CityKey(TV_AD_COUNT_TODATE), n); }

TvAd::Award TvAd::AwardFor(int32_t d, int32_t n) {
    if (d < 5) return n % 2 == 1 ? Award::crazyMode : Award::autoMerge;
    switch (n % 3) {
        case 2: return Award::crazyMode;
        case 1: return Award::betterBox;
        default: return Award::autoMerge;
    }
}

void TvAd::Awake() {
    if (!instance) instance = this;
    EventManager::Instance().AddEventListener(EventDefine::MergeDiscover, this, &TvAd::OnDiscover);
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &TvAd::OnCityChange);
}

void TvAd::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::MergeDiscover, this, &TvAd::OnDiscover);
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &TvAd::OnCityChange);
    if (instance == this) instance = nullptr;
}

void TvAd::Start() {
    if (eng::Node* icon = tvIcon.Get()) {
        tvIconLocalY = icon->anchoredPosition.y;
        restTaken_ = true;
        if (auto* b = icon->GetComponent<eng::Button>()) b->onClick.AddListener([this] { OnTVClick(); });
    }
    if (eng::Node* bubble = tvbubble.Get())
        if (auto* b = bubble->GetComponent<eng::Button>()) b->onClick.AddListener([this] { OnBubbleClick(); });
    ShowTv(false);
    if (ABTestHelper::Instance().HasHomeAd()) ShowTv(true);
}

void TvAd::ShowTv(bool on) {
    shown_ = on;
    if (eng::Node* i = tvIcon.Get()) i->SetActive(on);
    if (!on) {
        StopJump();
        HideBubble();
        return;
    }
    StatisticManager::Record(UsageConst::Marivane_Homepage_TV_Show);
    UpdateDay();
    Jump();
}

void TvAd::UpdateDay() {
    if (!CityManager::HasInstance()) return;
    const std::string today = TimeUtils::DateText(TimeUtils::GetTimeStamp());
    const std::string key = CityKey(TV_AD_DATE);
    std::string stored = kNewDay;
    if (PersistenDataHelper::HasKey(key)) {
        const std::optional<std::string> s = PersistenDataHelper::Store().GetString(key);
        if (s && (*s == kNewDay || IsDayText(*s))) {
            stored = *s;
        } else {
            PersistenDataHelper::KeepAside(key, "is not a day; it counts as a new day");
            PersistenDataHelper::DeleteKey(key);
            stored = "";  // a new day, whatever the city
        }
    }
    if (stored == kNewDay && CityManager::Instance().currentCityName() == kFirstCity) {
        PersistenDataHelper::SetString(key, today);
        ShowBubble(20);
    } else if (stored != today) {
        adCount(0);
        PersistenDataHelper::SetString(key, today);
        ShowBubble(10);
    }
}

void TvAd::ShowBubble(float seconds) {
    if (!shown_) return;
    HideBubble();
    StatisticManager::Record(UsageConst::Marivane_Homepage_TV_Bubble_Show);
    if (eng::Node* b = tvbubble.Get()) b->SetActive(true);
    bubbleLeft_ = seconds;
}

void TvAd::HideBubble() {
    bubbleLeft_ = 0;
    if (eng::Node* b = tvbubble.Get()) b->SetActive(false);
}

bool TvAd::BubbleShown() const {
    eng::Node* b = tvbubble.Get();
    return b && b->activeSelf();
}

void TvAd::Jump() {
    eng::Node* icon = tvIcon.Get();
    if (!icon || !restTaken_) return;
    StopJump();
    eng::TweenManager& tw = eng::Tweens();
    icon->anchoredPosition.y = tvIconLocalY;
    jumpUp_ = tw.To([icon] { return icon->anchoredPosition.y; }, [icon](const float& y) { icon->anchoredPosition.y = y; },
                    tvIconLocalY - kJumpHeight, 0.35f)
                  .SetTarget(icon)
                  .SetEase(eng::Ease::OutQuad)
                  .SetLoops(4, eng::LoopType::Yoyo);
    jumpSquash_ = tw.Scale(icon, eng::Vec2{0.97f, 1.03f}, 0.35f).SetLoops(4, eng::LoopType::Yoyo);
}

void TvAd::StopJump() {
    jumpUp_.Kill();
    jumpSquash_.Kill();
    eng::Node* icon = tvIcon.Get();
    if (!icon || !restTaken_) return;
    for (auto& t : settle_) t.Kill();
    settle_[0] = eng::Tweens()
                     .To([icon] { return icon->anchoredPosition.y; }, [icon](const float& y) { icon->anchoredPosition.y = y; },
                         tvIconLocalY, 0.2f)
                     .SetTarget(icon)
                     .SetEase(eng::Ease::OutQuad);
    settle_[1] = eng::Tweens().Scale(icon, 1.0f, 0.2f).SetEase(eng::Ease::OutQuad);
}

void TvAd::Update(float dt) {
    // The switch may be changed while the game runs (the A/B dialog, scripts).
    switchCheck_ += dt;
    if (switchCheck_ >= 1.0f) {
        switchCheck_ = 0;
        const bool on = ABTestHelper::Instance().HasHomeAd();
        if (on != shown_) ShowTv(on);
    }
    if (!shown_) return;
    if (bubbleLeft_ > 0) {
        bubbleLeft_ -= dt;
        if (bubbleLeft_ <= 0) HideBubble();
    }
    if (RewardBuffs::AnyBoxBoostRunning()) {
        tvJumpTimer = 0;
        return;
    }
    tvJumpTimer += dt;
    if (tvJumpTimer > kJumpEvery) {
        tvJumpTimer = 0;
        Jump();
    }
}

void TvAd::OnTVClick() {
    StatisticManager::Record(UsageConst::Marivane_Homepage_TV_Click);
    AskVideo();
}

void TvAd::OnBubbleClick() {
    StatisticManager::Record(UsageConst::Marivane_Homepage_TV_Bubble_Click);
    AskVideo();
}

void TvAd::AskVideo() {
    StopJump();
    HideBubble();
    eng::Handle<eng::Button> button;
    if (eng::Node* icon = tvIcon.Get()) button = icon->GetComponent<eng::Button>();
    eng::Handle<TvAd> self(this);
    RewardVideo::Callbacks cb;
    cb.onReward = [self] {
        if (TvAd* tv = self.Get()) tv->GetBuffAward();
    };
    RewardVideo::Request(button, std::move(cb));
}

void TvAd::GetBuffAward() {
    UpdateDay();
    const int32_t d = CityManager::Instance().currentCity().discoverRebuild;
    const int32_t n = adCount();
    switch (AwardFor(d, n)) {
        case Award::crazyMode:
            RewardBuffs::ShowCrazyModeDialog();
            RewardBuffs::AddFasterBoxTime(kBoostSeconds);
            StatisticManager::Record(UsageConst::Marivane_Homepage_TV_Crazy_Show);
            break;
        case Award::betterBox:
            RewardBuffs::ShowBetterBoxDialog();
            RewardBuffs::AddBetterBoxTime(kBoostSeconds);
            StatisticManager::Record(UsageConst::Marivane_Homepage_TV_Mysteriousbox_Show);
            break;
        case Award::autoMerge:
            RewardBuffs::AddAutoMergeTime(RewardBuffs::AutoMergeVideoSeconds());
            StatisticManager::Record(UsageConst::Marivane_Homepage_TV_AutoMerge_Show);
            break;
    }
    adCount(n < INT32_MAX ? n + 1 : n);
}

void TvAd::OnDiscover(void*, EventArgs*) {
    if (CityManager::HasInstance() && CityManager::Instance().currentCity().discoverRebuild == 5) adCount(0);
}

void TvAd::OnCityChange(void*, EventArgs*) { UpdateDay(); }
