#pragma once
// The four timed boosts of a city: double income, better box, faster box (crazy mode) and auto merge.
// Each is only its end time, stored per city as local date-time text under its key + the city name; a
// boost is on while its end is later than now. Added time stacks from max(now, end). While an ad is on
// screen the boosts do not run: their remaining time is taken at ADShow and given back at ADClose (time
// granted meanwhile, such as the reward of that very video, is added to what is given back). A rebuild
// ends every boost of the city. The component also keeps the main screen's boost timers up to date.
#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
class Text;
class Button;
}  // namespace eng
struct EventArgs;

class BuffManager : public eng::Component {
public:
    static inline BuffManager* Instance = nullptr;

    enum class Buff { DoubleIncome = 0, BetterBox = 1, FasterBox = 2, AutoMerge = 3 };
    static constexpr int kBuffCount = 4;
    static constexpr const char* DOUBLE_TIME_TO = "DOUBLE_TIME_TO";
    static constexpr const char* BETTER_BOX_TIME_TO = "BETTER_BOX_TIME_TO";
    static constexpr const char* FASTER_GET_BOX_TIME_TO = "FASTER_GET_BOX_TIME_TO";
    static constexpr const char* AUTO_MERGE_TIME_TO = "AUTO_MERGE_TIME_TO";
    static const char* KeyPrefix(Buff b);
    static std::string Key(Buff b, const std::string& cityName) { return KeyPrefix(b) + cityName; }

    // End times (ms since the epoch) of the current city.
    int64_t DoubleTimeTo() { return End(Buff::DoubleIncome); }
    int64_t BetterBoxTimeTo() { return End(Buff::BetterBox); }
    int64_t FasterGetBoxTimeTo() { return End(Buff::FasterBox); }
    int64_t AutoMergeTimeTo() { return End(Buff::AutoMerge); }
    void DoubleTimeTo(int64_t t) { SetEnd(Buff::DoubleIncome, t); }
    void BetterBoxTimeTo(int64_t t) { SetEnd(Buff::BetterBox, t); }
    void FasterGetBoxTimeTo(int64_t t) { SetEnd(Buff::FasterBox, t); }
    void AutoMergeTimeTo(int64_t t) { SetEnd(Buff::AutoMerge, t); }
    int64_t End(Buff b);
    void SetEnd(Buff b, int64_t endMs);

    // New end = max(now, end) + seconds. Seconds that are not a positive finite number are ignored.
    void AddDoubleIncomeTime(int seconds) { AddTime(Buff::DoubleIncome, seconds); }
    void AddBetterBoxTime(int seconds) { AddTime(Buff::BetterBox, seconds); }
    void AddFasterBoxTime(int seconds) { AddTime(Buff::FasterBox, seconds); }
    // Also switches the auto-merge button off at once.
    void AddAutoMergeTime(float second);
    bool AddTime(Buff b, double seconds);

    bool HasDoubleIncomeBuff() { return Has(Buff::DoubleIncome); }
    bool HasBetterBoxBuff() { return Has(Buff::BetterBox); }
    bool HasFasterBoxBuff() { return Has(Buff::FasterBox); }
    bool HasAutoMergeBuff() { return Has(Buff::AutoMerge); }
    bool Has(Buff b);
    // Seconds left (negative once over); while an ad pauses the boosts, the time that will be given back.
    double RemainSeconds(Buff b);
    bool adPaused() const { return adPaused_; }

    void SaveDoubleIncomeRemainTime() { SaveRemain(Buff::DoubleIncome); }
    void RecoverDoubleInComeRemainTime() { RecoverRemain(Buff::DoubleIncome); }
    void SaveBetterBoxRemainTime() { SaveRemain(Buff::BetterBox); }
    void RecoverBetterBoxRemainTime() { RecoverRemain(Buff::BetterBox); }
    void SaveFasterBoxRemainTime() { SaveRemain(Buff::FasterBox); }
    void RecoverFasterBoxRemainTime() { RecoverRemain(Buff::FasterBox); }
    void SaveAutoMergeRemainTime() { SaveRemain(Buff::AutoMerge); }
    void RecoverAutoMergeRemainTime() { RecoverRemain(Buff::AutoMerge); }

    // Every boost of the current city ends now.
    void ResetBuffWhenRebuild();
    void SetAutoMergeEnable(bool enable);

    const std::string& currentCityName() const { return currentCityName_; }
    double doubleInComeRemainTime = 0, betterBoxRemainTime = 0, fasterBoxRemainTime = 0, autoMergeRemainTime = 0;

    // Main-screen parts (any may be unset).
    eng::Handle<eng::Text> doubleIncomeText;
    eng::Handle<eng::Node> doubleIncomeTimerObject;  // shown while its label has a time
    eng::Handle<eng::Node> doubleIncomeTip;
    eng::Handle<eng::Node> betterBoxObject;
    eng::Handle<eng::Text> betterBoxText;
    eng::Handle<eng::Node> fasterBoxObject;
    eng::Handle<eng::Text> fasterBoxText;
    eng::Handle<eng::Button> autoMergeButton;
    eng::Handle<eng::Node> autoMergeMask;
    eng::Handle<eng::Text> autoMergeText;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The same refresh the frame runs, at a given time (tests).
    void Refresh(int64_t nowMs);

private:
    void OnCityChange(void* sender, EventArgs* args);
    void OnADShow(void* sender, EventArgs* args);
    void OnADClose(void* sender, EventArgs* args);
    void LoadCity();
    void CheckAutoMerge(int64_t nowMs);
    void SaveRemain(Buff b);
    void RecoverRemain(Buff b);
    double& Remain(Buff b);
    void ShowSeconds(eng::Text* label, int64_t seconds, int64_t& shown);

    std::string currentCityName_;
    std::array<int64_t, kBuffCount> ends_{};
    bool loaded_ = false;
    bool adPaused_ = false;
    bool subscribed_ = false;
    // Whole seconds last written to each timer label (-1: cleared).
    std::array<int64_t, kBuffCount> shown_{-1, -1, -1, -1};
};
