#pragma once
// The TV on the main screen, behind the home-ad switch: a jumping TV with a speech bubble. Tapping either
// plays a reward video whose reward is the TV's boost, which rotates with the count of the day: crazy mode
// and auto merge in turn, and from the fifth discovery on auto merge, better box and crazy mode. The day
// and the count are kept per city; a new day starts the count again and shows the bubble for 10 s (20 s
// on the very first day in the first city). The switch is looked at again every second.
#include <cstdint>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
}
struct EventArgs;

class TvAd : public eng::Component {
public:
    static inline TvAd* instance = nullptr;
    static constexpr const char* TV_AD_DATE = "TV_AD_DATE";
    static constexpr const char* TV_AD_COUNT_TODATE = "TV_AD_COUNT_TODATE";
    static constexpr float kJumpEvery = 20.0f;
    static constexpr float kJumpHeight = 40.0f;
    static constexpr int32_t kBoostSeconds = 120;

    enum class Award { crazyMode, autoMerge, betterBox };

    eng::Handle<eng::Node> tvIcon, tvbubble;
    float tvJumpTimer = 0;
    float tvIconLocalY = 0;

    // Rewards granted today in this city.
    int32_t adCount();
    void adCount(int32_t n);
    // Which boost the next reward is, for a highest discovery d and the day's count n.
    static Award AwardFor(int32_t d, int32_t n);
    void GetBuffAward();
    void OnTVClick();
    void OnBubbleClick();
    bool Shown() const { return shown_; }
    bool BubbleShown() const;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void ShowTv(bool on);
    void UpdateDay();
    void ShowBubble(float seconds);
    void HideBubble();
    void Jump();
    void StopJump();
    void AskVideo();
    void OnDiscover(void* sender, EventArgs* args);
    void OnCityChange(void* sender, EventArgs* args);
    static std::string CityKey(const char* key);

    bool shown_ = false;
    float switchCheck_ = 0;
    float bubbleLeft_ = 0;
    bool restTaken_ = false;
    eng::TweenHandle jumpUp_, jumpSquash_, settle_[2];
};
