#pragma once
// The city selector at the left of the button strip, the full-screen welcome picture that fades in and
// out when the player enters a city, and the board background of the current city (GameBackground).
//
// The second city opens once Shanghai reaches player level 10 (and stays open once it was entered);
// until then its button shows a lock and a tap says so.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {
class Node;
class UiImage;
class Text;
}  // namespace eng

struct EventArgs;
class FadeInFadeOut;

class CityChangeUI : public eng::Component {
public:
    static constexpr const char* kUnlockBubbleKey = "CITY_UNLOCK_BUBBLE_SHOWED";
    static constexpr const char* kNewTaskKey = "GUANGZHOU_NEW_TASK_SHOWED";
    static constexpr int32_t kUnlockLevel = 10;
    static constexpr float kWelcomeSeconds = 1.1f;

    eng::Handle<eng::Node> ShanghaiBtn, GuangzhouBtn, shanghaiImg, guangzhouImg, shanghaiSelectedImg,
        guangzhouSelectedImg;
    eng::Handle<eng::Node> guangzhouLockImg, guangzhouText, guangzhouBubble;
    eng::Handle<eng::Node> cityWelcome;
    eng::Handle<eng::UiImage> cityWelcomeImage;
    eng::Handle<eng::Text> cityWelcomeName;
    std::string currentCityName;
    static inline bool CanSwitchCity = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void OnBtnClicked(const std::string& cityName);
    void OnBubbleClicked();
    void OnShanghaiRebuildBubbleClicked();
    void OnGuangzhouRebuildBubbleClicked();
    // Switches with the welcome fade; the lock is not asked (the button click asks it).
    void ChangeCity(const std::string& cityName);
    void CitySelectEffect(const std::string& cityName, bool isSelect);
    void ChangeCityChangeBtnEnable(const std::string& cityName, bool isEnable);
    void UpdateGuangzhouBtnLockUI(bool isLock);
    eng::Routine ShowCityChangeBubble();
    bool HasBubbleShowed() const;
    bool HasNewTaskNoticeShowed() const;
    static bool IsAllCityPurchased();
    // Shanghai at level 10, or the second city entered before.
    static bool IsSecondCityOpen();
    bool welcoming() const { return welcoming_; }

    void OnMergeDiscover(void*, EventArgs*) {}

private:
    eng::Routine Welcome(std::string cityName);
    void RefreshLock();
    bool subscribed_ = false;
    bool welcoming_ = false;
    float pollTimer_ = 0;
};

class GameBackground : public eng::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void RefreshBackground();
    void OnCityChange(void*, EventArgs*) { RefreshBackground(); }
    static std::string SpriteFor(const std::string& city, int32_t rebuildCount);

private:
    bool subscribed_ = false;
};
