#pragma once
// A red dot on a home-screen button: it tells the player that something waits behind the button. The
// component sits on the button (so it keeps running while its dot is hidden) and, by its type, either
// asks the owning feature once a second or runs a reminder that blinks the dot for 3 seconds. Everything
// it runs ends with it: a badge made again polls once, never twice.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
}
struct EventArgs;

enum class RedDotType : int32_t {
    promotion_phone = 0,
    task = 1,
    achi = 2,
    auto_merge = 3,
    city_shanghai = 4,
    city_guangzhou = 5,
    double_income = 6,
    shop = 7,
    enter_guard = 8,
    handbook = 9,  // poll: a postcard came that the handbook has not shown yet
};

class RedDotItem : public eng::Component {
public:
    static constexpr float kPollSeconds = 1;
    static constexpr float kReminderEvery = 30;
    static constexpr float kReminderShows = 3;
    static constexpr float kGuardCoolDown = 120;

    eng::Handle<eng::Node> redDot;
    eng::Handle<eng::Node> phoneSmallRedDot, phoneSelf;
    RedDotType redDotType = RedDotType::task;
    float doubleIncomeShowTime = 0;
    float shopShowTime = 0;
    bool isShowIn3Second = false;
    bool UnlockGuardCoolDown = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void DismissRedDot();
    void UpdatePhoneRedDot(void* sender, EventArgs* args);
    void SetUnlockGuardCoolDown() { UnlockGuardCoolDown = false; }
    // One poll of this badge's predicate (what the 1-second timer runs).
    void Poll();
    bool dotShown() const;
    int polls() const { return polls_; }

    // Puts a badge of a type on a button whose dot is `dot`.
    static RedDotItem* Attach(eng::Node* button, eng::Node* dot, RedDotType type);

private:
    void SetDot(bool on);
    bool Polled() const;
    bool enabled_ = true;
    bool subscribed_ = false;
    float pollTimer_ = 0;
    float dismissTimer_ = -1;   // counts down the 3-second reminder
    float guardTimer_ = -1;     // counts down the 120-second pause of the sushi entry's blink
    int polls_ = 0;
};
