#pragma once
// A coin label. Every third frame it reads the balance: a Short label shows the suffix form; a Long label
// rolls up to a higher balance in at most 40 steps, 0.05 seconds apart, and shows a lower one at once.
// The roll is stepped from Update: the first step shows at once, the second once 0.05 s of game time has
// passed counting that same frame, each later one 0.05 s after the previous step counting from the frame
// after it; the roll stops where it is when the label's node is hidden.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
}

enum class CurrencyType : int32_t { Long = 0, Short = 1 };

class CurrencyText : public eng::Component {
public:
    static constexpr int64_t kMaxRollSteps = 40;
    static constexpr float kRollStepSeconds = 0.05f;

    uint32_t frameCounter = 0;
    int64_t CoinStartCnt = 0;
    int64_t CoinEndCnt = 0;
    int64_t CoinAddition = 0;
    int64_t RollTimes = 0;
    eng::Handle<eng::Text> text;
    CurrencyType currencyType = CurrencyType::Long;

    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

    // Rolls from CoinStartCnt to CoinEndCnt (the arguments are kept for the callers' sake only).
    void StartRollText(int64_t begin, int64_t end);
    void SetLongCoinText(int64_t coinCnt);
    // A Long label's text: grouped digits below 1000000 ("999,999", "0"), the suffix form from there.
    static std::string GetNum(int64_t coinCnt);

private:
    void ReadBalance();
    void ShowRollStep();
    void AdvanceRoll(float dt);

    bool rolling_ = false;
    int64_t rollStep_ = 0;    // steps shown so far
    float rollWait_ = 0;      // seconds until the next step
    uint64_t rollFrame_ = 0;  // the frame of the last step: the wait counts from the frame after it
};
