#include "game/economy/CurrencyText.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/economy/AppUtility.h"
#include "game/economy/CurrencyManager.h"

namespace {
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

void CurrencyText::Update(float) {
    ++frameCounter;
    if (frameCounter % 3 != 0) return;
    if (!CurrencyManager::instance) return;
    const int64_t num = CurrencyManager::instance->coins;

    if (currencyType == CurrencyType::Short) {
        std::string s = CurrencyManager::GetSuffix(num);
        if (s.empty()) s = "0";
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
        if (roll_) StopRoutine(roll_);
        roll_ = 0;
        CoinStartCnt = num;
        SetLongCoinText(num);
    }
}

void CurrencyText::StartRollText(int64_t, int64_t) {
    if (roll_) StopRoutine(roll_);
    const int64_t diff = AppUtility::Minus(CoinEndCnt, CoinStartCnt);
    if (diff <= 0) {
        roll_ = 0;
        SetLongCoinText(CoinEndCnt);
        return;
    }
    RollTimes = std::min(diff, kMaxRollSteps);
    CoinAddition = diff / RollTimes;
    roll_ = StartRoutine(RollText());
}

eng::Routine CurrencyText::RollText() {
    for (int64_t i = 0; i < RollTimes; ++i) {
        // The last step lands on the target even when diff / RollTimes left a remainder.
        CoinStartCnt = i + 1 == RollTimes ? CoinEndCnt : std::min(CoinEndCnt, CoinStartCnt + CoinAddition);
        SetLongCoinText(CoinStartCnt);
        co_await eng::WaitSeconds(kRollStepSeconds);
    }
    roll_ = 0;
}
