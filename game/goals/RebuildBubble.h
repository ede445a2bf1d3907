#pragma once
// The rebuild offer on the home screen: the speech bubble next to the rebuild button (at most once a
// day per city, for 10 seconds, only while the button shows), and the per-city bubbles of the city
// selector. It sits on the rebuild button, the scene object named "Rebuild".
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

struct EventArgs;

class RebuildBubble : public eng::Component {
public:
    static constexpr const char* kDateKey = "REBUILD_BUBBLE_DATE";
    static constexpr float kShowSeconds = 10;

    eng::Handle<eng::Node> rebuildBubble;  // its first child holds the text
    eng::Handle<eng::Node> rebuildButton;
    eng::Handle<eng::Node> shanghaiRebuildBubble, guangzhouRebuildBubble;

    void Start() override;
    void OnDestroy() override;

    eng::Routine UpdateDate();
    void ShowBubble(float duration);
    void OnBubbleClick();
    void BubbleDisable();
    void DisableCityRebuildBubble();
    // A city's bubble in the selector, for 10 seconds, while that city's rebuild is on offer.
    void ShowCityRebuildBubble();
    void OnShanghaiRebuildBubbleClicked();
    void OnGuangzhouRebuildBubbleClicked();
    bool bubbleShown() const;
    // "Shanghai" -> the display name in the current language.
    static std::string DisplayName(const std::string& city);
    static std::string DateKey();

    void OnCityChange(void* sender, EventArgs* args);
    void OnMergeDiscover(void* sender, EventArgs* args);

private:
    eng::Routine HideAfter(eng::Handle<eng::Node> bubble, float seconds);
    bool subscribed_ = false;
};
