#include "game/economy/CurrencyText.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/economy/AppUtility.h"
#include "game/economy/CurrencyManager.h"

namespace {
// A wait within this of its end counts as over: 0.05 s at 60 frames per second is exactly 3 frames.
constexpr float kWaitEpsilon = 1e-5f;

std::string Grouped(int64_t value) {
    const bool negative = value < 0;
    // Work on the digits of the magnitude; the text of INT64_MIN already carries its own sign.
    std::string digits = std::to_string(value);
    if (negative) digits.erase(0, 1);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
}  // namespace

void CurrencyText::Awake() {
    if (!text) text = node()->GetComponent<eng::Text>();
}

std::string CurrencyText::GetNum(int64_t coinCnt) {
    if (coinCnt >= 1000000) return CurrencyManager::GetSuffix(coinCnt);
    if (coinCnt == 0) return "0";
    return Grouped(coinCnt);
}

void CurrencyText::SetLongCoinText(int64_t coinCnt) {
    if (eng::Text* t = text.Get()) t->SetText(GetNum(coinCnt));
}

void CurrencyText::Update(float dt) {
    ReadBalance();
    AdvanceRoll(dt);  // after the balance: a roll (re)started this frame takes its next step later
}

void CurrencyText::OnDisable() {
    if (!node()->activeInHierarchy()) rolling_ = false;  // a hidden label stops rolling where it is
}

void CurrencyText::ReadBalance() {
    ++frameCounter;
    if (frameCounter % 3 != 0) return;
    if (!CurrencyManager::instance) return;
    const int64_t num = CurrencyManager::instance->coins;

    if (currencyType == CurrencyType::Short) {
        std::string s = CurrencyManager::GetSuffix(num);
        if (s.empty()) s.assign(1, '0');
        if (eng::Text* t = text.Get()) t->SetText(s);
        return;
    }

    if (num == CoinEndCnt) return;
    if (CoinEndCnt == 0) {
        CoinStartCnt = CoinEndCnt = num;
        SetLongCoinText(num);
        return;
    }
    CoinStartCnt = std::min(CoinStartCnt, CoinEndCnt);
    CoinEndCnt = num;
    if (CoinStartCnt < num) {
        StartRollText(CoinStartCnt, CoinEndCnt);
    } else {
        rolling_ = false;
        CoinStartCnt = num;
        SetLongCoinText(num);
    }
}

void CurrencyText::StartRollText(int64_t, int64_t) {
    rolling_ = false;
    const int64_t diff = AppUtility::Minus(CoinEndCnt, CoinStartCnt);
    if (diff <= 0) {
        SetLongCoinText(CoinEndCnt);
        return;
    }
    RollTimes = std::min(diff, kMaxRollSteps);
    CoinAddition = diff / RollTimes;
    if (!node()->activeInHierarchy()) return;  // a hidden label does not roll
    rolling_ = true;
    rollStep_ = 0;
    ShowRollStep();
    // The first pause already counts the frame the roll starts in: its second step comes a frame sooner
    // than the later ones (two frames at 60 per second, then three).
    rollFrame_ = eng::Time::frameCount() - 1;
}

void CurrencyText::ShowRollStep() {
    // The last step lands on the target even when diff / RollTimes left a remainder.
    CoinStartCnt = rollStep_ + 1 == RollTimes ? CoinEndCnt : std::min(CoinEndCnt, CoinStartCnt + CoinAddition);
    ++rollStep_;
    SetLongCoinText(CoinStartCnt);
    rollWait_ = kRollStepSeconds;
    rollFrame_ = eng::Time::frameCount();
}

void CurrencyText::AdvanceRoll(float dt) {
    if (!rolling_ || rollFrame_ == eng::Time::frameCount()) return;
    rollWait_ -= dt;
    if (rollWait_ > kWaitEpsilon) return;
    if (rollStep_ >= RollTimes) {
        rolling_ = false;  // the pause after the last step is over
        return;
    }
    ShowRollStep();
}
