#include "game/economy/BuffManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/MTimeUtil.h"
#include "game/core/NumberUtils.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/EconomyStore.h"

namespace {
constexpr const char* kTag = "BuffManager";

const std::string& CityNow() { return CityManager::Instance().currentCityName(); }
}  // namespace

const char* BuffManager::KeyPrefix(Buff b) {
    switch (b) {
        case Buff::DoubleIncome: return DOUBLE_TIME_TO;
        case Buff::BetterBox: return BETTER_BOX_TIME_TO;
        case Buff::FasterBox: return FASTER_GET_BOX_TIME_TO;
        case Buff::AutoMerge: return AUTO_MERGE_TIME_TO;
    }
    return DOUBLE_TIME_TO;
}

void BuffManager::Awake() {
    if (!Instance) Instance = this;
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::CityChange, this, &BuffManager::OnCityChange);
    bus.AddEventListener(EventDefine::ADShow, this, &BuffManager::OnADShow);
    bus.AddEventListener(EventDefine::ADClose, this, &BuffManager::OnADClose);
    subscribed_ = true;
}

void BuffManager::Start() {
    LoadCity();
    const int64_t now = eng::WallClock::NowMs();
    if (now >= End(Buff::DoubleIncome)) {
        if (eng::Text* t = doubleIncomeText.Get()) t->SetText("");
        if (eng::Node* o = doubleIncomeTimerObject.Get()) o->SetActive(false);
    }
    CheckAutoMerge(now);
}

void BuffManager::OnDestroy() {
    if (subscribed_) {
        EventManager& bus = EventManager::Instance();
        bus.RemoveEventListener(EventDefine::CityChange, this, &BuffManager::OnCityChange);
        bus.RemoveEventListener(EventDefine::ADShow, this, &BuffManager::OnADShow);
        bus.RemoveEventListener(EventDefine::ADClose, this, &BuffManager::OnADClose);
        subscribed_ = false;
    }
    if (Instance == this) {
        Instance = nullptr;
        DoubleIncome::IsDoubleCoin = false;
    }
}

void BuffManager::LoadCity() {
    currentCityName_ = CityNow();
    const int64_t now = eng::WallClock::NowMs();
    for (int i = 0; i < kBuffCount; ++i) {
        const Buff b = static_cast<Buff>(i);
        ends_[static_cast<size_t>(i)] = EconomyStore::ReadDateTime(Key(b, currentCityName_), now);
    }
    loaded_ = true;
}

int64_t BuffManager::End(Buff b) {
    if (!loaded_ || currentCityName_ != CityNow()) LoadCity();
    return ends_[static_cast<size_t>(b)];
}

void BuffManager::SetEnd(Buff b, int64_t endMs) {
    if (!loaded_ || currentCityName_ != CityNow()) LoadCity();
    ends_[static_cast<size_t>(b)] = endMs;
    EconomyStore::WriteDateTime(Key(b, currentCityName_), endMs);
}

bool BuffManager::Has(Buff b) { return End(b) > eng::WallClock::NowMs(); }

double& BuffManager::Remain(Buff b) {
    switch (b) {
        case Buff::DoubleIncome: return doubleInComeRemainTime;
        case Buff::BetterBox: return betterBoxRemainTime;
        case Buff::FasterBox: return fasterBoxRemainTime;
        case Buff::AutoMerge: return autoMergeRemainTime;
    }
    return doubleInComeRemainTime;
}

double BuffManager::RemainSeconds(Buff b) {
    if (adPaused_) return Remain(b);
    return static_cast<double>(End(b) - eng::WallClock::NowMs()) / 1000.0;
}

bool BuffManager::AddTime(Buff b, double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        eng::Log::Warn(kTag, std::string("ignored ") + KeyPrefix(b) + " time of " + std::to_string(seconds) + " s");
        return false;
    }
    const int64_t now = eng::WallClock::NowMs();
    const int64_t add = SaturatingDoubleToInt64(std::round(seconds * 1000.0));
    SetEnd(b, SaturatingAdd(std::max(End(b), now), add));
    // Granted while an ad pauses the boosts (the reward of that video): given back on top at the close.
    if (adPaused_) Remain(b) = std::max(Remain(b), 0.0) + seconds;
    return true;
}

void BuffManager::AddAutoMergeTime(float second) {
    if (AddTime(Buff::AutoMerge, second)) SetAutoMergeEnable(false);
}

void BuffManager::SaveRemain(Buff b) { Remain(b) = static_cast<double>(End(b) - eng::WallClock::NowMs()) / 1000.0; }

void BuffManager::RecoverRemain(Buff b) {
    const int64_t now = eng::WallClock::NowMs();
    const double remain = Remain(b);
    // An expired boost stays expired.
    if (remain <= 0) return;
    SetEnd(b, SaturatingAdd(now, SaturatingDoubleToInt64(std::round(remain * 1000.0))));
}

void BuffManager::OnADShow(void*, EventArgs*) {
    if (adPaused_) return;
    for (int i = 0; i < kBuffCount; ++i) SaveRemain(static_cast<Buff>(i));
    adPaused_ = true;
}

void BuffManager::OnADClose(void*, EventArgs*) {
    if (!adPaused_) return;
    adPaused_ = false;
    for (int i = 0; i < kBuffCount; ++i) RecoverRemain(static_cast<Buff>(i));
}

void BuffManager::ResetBuffWhenRebuild() {
    const int64_t now = eng::WallClock::NowMs();
    for (int i = 0; i < kBuffCount; ++i) {
        SetEnd(static_cast<Buff>(i), now);
        Remain(static_cast<Buff>(i)) = 0;
    }
}

void BuffManager::SetAutoMergeEnable(bool enable) {
    if (eng::Button* b = autoMergeButton.Get()) b->SetInteractable(enable);
}

void BuffManager::OnCityChange(void*, EventArgs*) {
    LoadCity();
    CheckAutoMerge(eng::WallClock::NowMs());
}

void BuffManager::CheckAutoMerge(int64_t now) {
    if (End(Buff::AutoMerge) <= now) return;
    if (eng::Node* m = autoMergeMask.Get()) m->SetActive(true);
    if (eng::Text* t = autoMergeText.Get()) t->node()->SetActive(true);
    SetAutoMergeEnable(false);
}

void BuffManager::ShowSeconds(eng::Text* label, int64_t seconds, int64_t& shown) {
    if (!label || seconds == shown) return;
    shown = seconds;
    label->SetText(MTimeUtil::FormatTwoWithoutUnit(seconds));
}

void BuffManager::Update(float) { Refresh(eng::WallClock::NowMs()); }

void BuffManager::Refresh(int64_t now) {
    // While an ad pauses the boosts the timers stand still on the time that will be given back.
    auto left = [&](Buff b) -> int64_t {
        if (adPaused_) return static_cast<int64_t>(Remain(b));
        return (End(b) - now) / 1000;
    };
    auto on = [&](Buff b) { return adPaused_ ? Remain(b) > 0 : End(b) > now; };

    // Double income.
    int64_t& shownDouble = shown_[static_cast<size_t>(Buff::DoubleIncome)];
    if (!on(Buff::DoubleIncome)) {
        eng::Node* tip = doubleIncomeTip.Get();
        if ((!tip || !tip->activeSelf()) && shownDouble != -1) {
            if (eng::Text* t = doubleIncomeText.Get()) t->SetText("");
            if (eng::Node* o = doubleIncomeTimerObject.Get()) o->SetActive(false);
            shownDouble = -1;
        }
        if (DoubleIncome::IsDoubleCoin) {
            DoubleIncome::IsDoubleCoin = false;
            EventManager::Instance().DispatchEvent(EventDefine::IncreaseChange);
        }
    } else {
        if (eng::Node* o = doubleIncomeTimerObject.Get(); o && !o->activeSelf()) o->SetActive(true);
        ShowSeconds(doubleIncomeText.Get(), left(Buff::DoubleIncome), shownDouble);
        if (eng::Node* tip = doubleIncomeTip.Get(); tip && tip->activeSelf()) tip->SetActive(false);
        if (!DoubleIncome::IsDoubleCoin) {
            DoubleIncome::IsDoubleCoin = true;
            EventManager::Instance().DispatchEvent(EventDefine::IncreaseChange);
        }
    }

    // Better box and faster box: their object shows while they run.
    auto boxTimer = [&](Buff b, eng::Node* object, eng::Text* label) {
        int64_t& shown = shown_[static_cast<size_t>(b)];
        const bool running = on(b);
        if (object && object->activeSelf() != running) object->SetActive(running);
        if (running) ShowSeconds(label, left(b), shown);
        else shown = -1;
    };
    boxTimer(Buff::BetterBox, betterBoxObject.Get(), betterBoxText.Get());
    boxTimer(Buff::FasterBox, fasterBoxObject.Get(), fasterBoxText.Get());

    // Auto merge: its mask and timer cover the button while it runs.
    eng::Text* amText = autoMergeText.Get();
    int64_t& shownAm = shown_[static_cast<size_t>(Buff::AutoMerge)];
    if (on(Buff::AutoMerge)) {
        if (amText && !amText->node()->activeSelf()) {
            if (eng::Node* m = autoMergeMask.Get()) m->SetActive(true);
            amText->node()->SetActive(true);
            SetAutoMergeEnable(false);
        }
        ShowSeconds(amText, left(Buff::AutoMerge), shownAm);
    } else if (amText && amText->node()->activeSelf()) {
        if (eng::Node* m = autoMergeMask.Get()) m->SetActive(false);
        amText->node()->SetActive(false);
        shownAm = -1;
        SetAutoMergeEnable(true);
    }
}
