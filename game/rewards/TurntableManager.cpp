#include "game/rewards/TurntableManager.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoardHouses.h"
#include "game/board/BoardLinks.h"
#include "game/board/BuildingStackManager.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawner.h"
#include "game/core/EventManager.h"
#include "game/core/MTimeUtil.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/PrefsDefine.h"
#include "game/core/StringFormat.h"
#include "game/core/TimeUtils.h"
#include "game/data/StaticDataExtensions.h"
#include "game/data/StaticDataManager.h"
#include "game/rewards/FindPart.h"
#include "game/rewards/RewardBuffs.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/UsageConst.h"

namespace {
constexpr const char* kTag = "Turntable";

// Result panels by sector: crazy mode, coins, house, double income, coins, house.
constexpr int kPanelOf[6] = {0, 1, 2, 3, 1, 2};

int64_t Now() { return TimeUtils::GetTimeStamp(); }
int64_t Income() { return CityManager::Instance().GetIncrease(); }

int32_t CityPrefix(const std::string& city, int32_t keep) {
    if (city == "Guangzhou") return 20000;
    if (city == "Shanghai") return 10000;
    return keep;
}

void SetText(eng::Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

void SetPicture(eng::UiImage* img, const std::string& sprite) {
    if (img) img->SetSpritePath(sprite);
}

const BuildingSData* Row(int32_t id) {
    const DataDict<BuildingSData>* table = StaticDataManager::Main() ? StaticDataManager::Main()->getDict<BuildingSData>() : nullptr;
    return table ? table->Find(id) : nullptr;
}
}  // namespace

// ---- stored values ---------------------------------------------------------------------------------

int64_t TurntableManager::NextFreeTime() {
    if (nextFreeCache_ != 0) return nextFreeCache_;
    const int64_t now = Now();
    int64_t when = now;
    if (!PersistenDataHelper::HasKey(kNextFreeTimeKey)) {
        NextFreeTime(now);
        return now;
    }
    const std::optional<std::string> stored = PersistenDataHelper::Store().GetString(kNextFreeTimeKey);
    const std::string text = stored.value_or(std::string());
    if (std::optional<int64_t> parsed = stored ? TimeUtils::ParseStoredText(text) : std::nullopt) {
        when = *parsed;
        if (when > now + kFreeEveryMs) {
            eng::Log::Warn(kTag, "the next free draw \"" + text + "\" is more than 6 hours away; it comes in 6 hours");
            when = now + kFreeEveryMs;
            NextFreeTime(when);
        }
    } else {
        PersistenDataHelper::KeepAside(kNextFreeTimeKey, "is not a date-time; the free draw is ready now");
        PersistenDataHelper::DeleteKey(kNextFreeTimeKey);
        NextFreeTime(now);
    }
    nextFreeCache_ = when;
    return when;
}

void TurntableManager::NextFreeTime(int64_t when) {
    nextFreeCache_ = when;
    PersistenDataHelper::SetString(kNextFreeTimeKey, TimeUtils::ToStoredText(when));
}

std::string TurntableManager::ThreeTurnKey(int64_t now) { return std::string(kThreeTurnKey) + TimeUtils::DateText(now); }

int32_t TurntableManager::Today3TurnChance() {
    return PersistenDataHelper::ReadInt(ThreeTurnKey(Now()), 0, kDayChances, kDayChances);
}

void TurntableManager::Today3TurnChance(int32_t count) { PersistenDataHelper::SetInt(ThreeTurnKey(Now()), count); }

// ---- the two houses --------------------------------------------------------------------------------

int32_t TurntableManager::FirstRewardLevel(int32_t d) {
    if (d < 4) return 3;
    if (d <= 16) return d;
    return d - 1;
}

int32_t TurntableManager::SecondRewardLevel(int32_t d, int32_t r) {
    const int32_t offset = r <= 25 ? -5 : r <= 50 ? -4 : r <= 75 ? -3 : -2;
    return d + offset < 3 ? 3 : d + offset;
}

int32_t TurntableManager::HouseIdForLevel(int32_t level) {
    for (int32_t l = level; l >= 1; --l)
        if (const int32_t id = HouseSpawner::GetBuildingIdByLevel(l)) {
            if (l != level) eng::Log::Warn(kTag, "no house of level " + std::to_string(level) + "; paying level " + std::to_string(l));
            return id;
        }
    return 0;
}

float TurntableManager::TargetAngle(int32_t index, int32_t sectors) {
    const int32_t a = 360 / sectors;
    return -(3240.0f - (static_cast<float>(index * a) + static_cast<float>(a) * 0.5f));
}

// ---- screen ----------------------------------------------------------------------------------------

void TurntableManager::Awake() {
    if (!instance) instance = this;
}

void TurntableManager::OnDestroy() {
    spin_.Kill();
    if (instance == this) instance = nullptr;
}

void TurntableManager::LinkScreen() {
    eng::Node* s = screen.Get();
    if (!s || wheel_) return;
    wheel_ = s->Find("Panel/Wheel");
    close_ = rewardsui::Find<eng::Button>(s, "Panel/CloseBtn");
    turnOne_ = rewardsui::Find<eng::Button>(s, "Panel/FreeBtn");
    turnFive_ = rewardsui::Find<eng::Button>(s, "Panel/Spin3Btn");
    balance_ = rewardsui::Find<eng::Text>(s, "Panel/Balance");
    income90_ = rewardsui::Find<eng::Text>(s, "Panel/Wheel/Item1/Text");
    income120_ = rewardsui::Find<eng::Text>(s, "Panel/Wheel/Item4/Text");
    countdown_ = rewardsui::Find<eng::Text>(s, "Panel/FreeBtn/Countdown");
    count_ = rewardsui::Find<eng::Text>(s, "Panel/Spin3Btn/Count");
    panels_[0] = s->Find("Panel/CrazyPanel");
    panels_[1] = s->Find("Panel/CoinPanel");
    panels_[2] = s->Find("Panel/HousePanel");
    panels_[3] = s->Find("Panel/DoublePanel");
    if (eng::Button* b = close_.Get()) b->onClick.AddListener([this] { Hide(); });
    if (eng::Button* b = turnOne_.Get()) b->onClick.AddListener([this] { turnOneRound(); });
    if (eng::Button* b = turnFive_.Get()) b->onClick.AddListener([this] { turnMultiRound(); });
}

void TurntableManager::Show() { Show(StatisticSource::HOME_PAGE); }
void TurntableManager::ShowFreeTribble() { Show(StatisticSource::BUILDING_UPGRADE); }

void TurntableManager::Show(StatisticSource source) {
    LinkScreen();
    eng::Node* s = screen.Get();
    if (!s) {
        eng::Log::Error(kTag, "no turntable screen");
        return;
    }
    initTurnTable();
    UsageAnalytics::Record(UsageConst::Marivane_Luckydrawpage_Show);
    StatisticManager::Record(UsageConst::Marivane_Luckydrawpage_Show, source);
    const bool fromLevelUp = source == StatisticSource::BUILDING_UPGRADE;
    if (!fromLevelUp && source == StatisticSource::HOME_PAGE)
        StatisticManager::Record(UsageConst::Marivane_Homepage_luckydrawicon_Click, 1);
    if (eng::Button* b = turnOne_.Get()) b->node()->SetActive(fromLevelUp);
    if (eng::Button* b = turnFive_.Get()) b->node()->SetActive(!fromLevelUp);
    s->SetAsLastSibling();
    s->localScale = {1, 1};
    s->SetActive(true);
    shownSeconds_ = -2;  // read the day's count again
    RefreshLabels();
}

void TurntableManager::Hide() {
    UsageAnalytics::Record(UsageConst::Marivane_Luckydrawpage_Back_Click);
    if (eng::Node* s = screen.Get()) {
        s->localScale = {0, 0};
        s->SetActive(false);
    }
}

bool TurntableManager::IsShown() const {
    eng::Node* s = screen.Get();
    return s && s->activeSelf();
}

void TurntableManager::initTurnTable() {
    const City& city = CityManager::Instance().currentCity();
    const int32_t d = city.discoverRebuild;
    _first_reward_build_id = FirstRewardLevel(d);
    _second_reward_build_id = SecondRewardLevel(d, eng::Random::Range(0, 100));
    _city_prefix = CityPrefix(CityManager::Instance().currentCityName(), _city_prefix);

    eng::Node* s = screen.Get();
    if (!s) return;
    auto house = [](int32_t level, eng::UiImage* img, eng::Text* text) {
        const BuildingSData* row = Row(HouseIdForLevel(level));
        if (!row) return;
        SetPicture(img, StaticDataExtensions::IconPath(*row));
        SetText(text, row->translatedTitle());
    };
    house(_first_reward_build_id, rewardsui::Find<eng::UiImage>(s, "Panel/Wheel/Item5/turntable_item5_img"),
          rewardsui::Find<eng::Text>(s, "Panel/Wheel/Item5/turntable_item5_text"));
    house(_second_reward_build_id, rewardsui::Find<eng::UiImage>(s, "Panel/Wheel/Item2/turntable_item2_img"),
          rewardsui::Find<eng::Text>(s, "Panel/Wheel/Item2/turntable_item2_text"));
    SetText(rewardsui::Find<eng::Text>(s, "Panel/Wheel/Item0/Text"), StringFormat(StaticDataManager::TranslateTitle("Crazy Mode {0} min"), 2));
    SetText(rewardsui::Find<eng::Text>(s, "Panel/Wheel/Item3/Text"), StringFormat(StaticDataManager::TranslateTitle("Double Income {0} min"), 60));
    SetText(rewardsui::Find<eng::Text>(s, "Panel/CrazyPanel/Text"), StringFormat(StaticDataManager::TranslateTitle("Crazy Mode {0} min"), 2));
    SetText(rewardsui::Find<eng::Text>(s, "Panel/DoublePanel/Text"), StringFormat(StaticDataManager::TranslateTitle("Double Income {0} min"), 60));
}

// ---- drawing ---------------------------------------------------------------------------------------

void TurntableManager::turnOneRound() {
    if (!canTurn) return;
    isDialogAutoClose = true;
    turnCount = kRollsPerDraw;
    if (NextFreeTime() <= Now()) {  // the free draw is ready from its time on
        StatisticManager::Record(UsageConst::Marivane_Luckydrawpage_Freespin_Click);
        NextFreeTime(Now() + kFreeEveryMs);
        drawStarted_ = eng::Time::time();
        eng::Log::Info(kTag, "a free draw of " + std::to_string(kRollsPerDraw) + " rolls starts");
        Roll(StatisticSource::BUILDING_UPGRADE);
    }
}

void TurntableManager::turnMultiRound() {
    StatisticManager::Record(UsageConst::Marivane_Luckydrawpage_3spin_Click);
    if (canTurn) (void)Today3TurnChance();
}

void TurntableManager::Roll(StatisticSource source) {
    LinkScreen();
    if (eng::Button* b = close_.Get()) b->SetInteractable(false);
    rewardIndex = eng::Random::Range(0, rewardCount);
    canTurn = false;
    EventManager::Instance().DispatchEvent(EventDefine::Turntable, this);
    PersistenDataHelper::AddInt(PersistenKeys::luckydraw_total, 1, 1);
    PersistenDataHelper::AddInt(PersistenKeys::luckydraw_level, 1, 1);

    eng::Node* w = wheel_.Get();
    if (!w) {
        StartRoutine(Result(source));
        return;
    }
    // From where the wheel rests, so every roll turns nine times.
    float from = std::fmod(w->rotation, 360.0f);
    if (from < 0) from += 360.0f;
    w->rotation = from;
    spin_.Kill();
    spin_ = eng::Tweens()
                .Rotate(w, TargetAngle(rewardIndex, rewardCount), kSpinSeconds)
                .SetEase(eng::Ease::OutCubic)
                .OnComplete([this, source] { StartRoutine(Result(source)); });
}

eng::Routine TurntableManager::Result(StatisticSource source) {
    const int32_t index = rewardIndex;
    ShowPanel(index, true);
    Pay(index);
    co_await eng::WaitSeconds(kResultSeconds);
    ShowPanel(index, false);
    turnCount = turnCount - 1;
    if (turnCount > 0) {
        Roll(source);
        co_return;
    }
    turnCount = 0;
    if (source != StatisticSource::HOME_PAGE) Hide();
    canTurn = true;
    if (eng::Button* b = close_.Get()) b->SetInteractable(true);
    if (source == StatisticSource::BUILDING_UPGRADE)
        eng::Log::Info(kTag, "the free draw is over after " +
                                 std::to_string(static_cast<int>(eng::Time::time() - drawStarted_)) + " s");
}

void TurntableManager::ShowPanel(int32_t index, bool show) {
    if (index < 0 || index >= 6) return;
    if (eng::Node* p = panels_[kPanelOf[index]].Get()) {
        p->SetActive(show);
        if (show) p->SetAsLastSibling();
    }
}

void TurntableManager::Pay(int32_t index) {
    eng::Node* s = screen.Get();
    switch (index) {
        case 0:
            RewardBuffs::AddFasterBoxTime(120);
            StatisticManager::Record(UsageConst::TurntableRewardIndex0);
            UsageAnalytics::Record(UsageConst::Marivane_Luckydrawpage_Crazymodepop_Show);
            break;
        case 1:
        case 4: {
            const int64_t coins = SaturatingMul(Income(), index == 1 ? 90 : 120);
            moneyToAdd = static_cast<double>(coins);
            BoardLinks::AddCoins(coins);
            StatisticManager::Record(index == 1 ? UsageConst::TurntableRewardIndex1 : UsageConst::TurntableRewardIndex4);
            UsageAnalytics::Record(UsageConst::Marivane_Luckydrawpage_Coinspop_Show, std::to_string(coins));
            if (s) SetText(rewardsui::Find<eng::Text>(s, "Panel/CoinPanel/Text"), StringFormat(StaticDataManager::TranslateTitle("You got {0} money!"),
                                                                 BoardLinks::GetSuffix(coins)));
            break;
        }
        case 2:
        case 5: {
            // The house of the city the player is in now, whatever city the screen was opened in.
            const int32_t level = index == 2 ? _second_reward_build_id : _first_reward_build_id;
            const int32_t id = HouseIdForLevel(level);
            if (const BuildingSData* row = Row(id); row && s) {
                SetPicture(rewardsui::Find<eng::UiImage>(s, "Panel/HousePanel/turntable_reward_build"), StaticDataExtensions::IconPath(*row));
                SetText(rewardsui::Find<eng::Text>(s, "Panel/HousePanel/turntable_reward_build_level_text"),
                        StringFormat(StaticDataManager::TranslateTitle("Level: {0}"), row->level));
            }
            if (id != 0) {
                if (BoardHouses::Running())
                    BoardHouses::Place(id, ChestType::normal, StatisticSource::TURNTABLE, SpawnSource::Time);
                else
                    BuildingStackManager::Instance().GetStack().push_back(id);
            }
            if (index == 2) StatisticManager::Record(UsageConst::TurntableRewardIndex2, level);
            else StatisticManager::Record(UsageConst::TurntableRewardIndex5);
            break;
        }
        case 3:
            RewardBuffs::AddDoubleIncomeTime(3600);
            UsageAnalytics::Record(UsageConst::Marivane_Luckydrawpage_Doublecoinspop_Show);
            StatisticManager::Record(UsageConst::TurntableRewardIndex3);
            break;
        default:
            break;
    }
}

// ---- every frame -----------------------------------------------------------------------------------

void TurntableManager::Update(float) {
    if (IsShown()) RefreshLabels();
}

void TurntableManager::RefreshLabels() {
    if (!CityManager::HasInstance()) return;
    const int64_t coins = BoardLinks::Coins();
    if (coins != shownBalance_) {
        shownBalance_ = coins;
        if (eng::Text* t = balance_.Get()) t->SetText(std::to_string(coins));
    }
    const int64_t income = Income();
    if (income != shownIncome_) {
        shownIncome_ = income;
        if (eng::Text* t = income90_.Get()) t->SetText(BoardLinks::GetSuffix(SaturatingMul(income, 90)));
        if (eng::Text* t = income120_.Get()) t->SetText(BoardLinks::GetSuffix(SaturatingMul(income, 120)));
    }
    // Whole seconds to the next free draw; never below zero.
    const int64_t ms = NextFreeTime() - Now();
    const int64_t seconds = ms > 0 ? (ms + 999) / 1000 : 0;
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (eng::Text* t = countdown_.Get()) t->SetText(seconds > 0 ? MTimeUtil::FormatTwoWithUnit(seconds) : std::string());
        // The day's count can only change with the calendar, so it is read when the second turns
        // (looking up the calendar day every frame would cost more than the read).
        const int32_t count = Today3TurnChance();
        if (count != shownCount_) {
            shownCount_ = count;
            if (eng::Text* t = count_.Get()) t->SetText("( " + std::to_string(count) + "/7 )");
        }
    }
    const bool five = canTurn && shownCount_ > 0;
    if (eng::Button* b = turnFive_.Get(); b && (five != shownFive_ || b->interactable != five)) {
        shownFive_ = five;
        b->SetInteractable(five);
    }
}
