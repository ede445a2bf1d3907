#pragma once
// The new-house pop-up (template "DiscoverUI"): greets each level reached for the first time since the
// city's last rebuild, reports the level's usage counters, and on closing runs the follow-ups that wait
// for a level (the sushi entry, the tutorial step, the phone's red dot).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng

struct BuildingSData;
struct EventArgs;

class DiscoverUI : public SingletonDialog<DiscoverUI> {
public:
    static constexpr const char* TypeName = "DiscoverUI";

    // The share-link format when the settings name none; {0} is the house id, {1} the city's share name.
    static constexpr const char* kDefaultShareLink = "https://finmerry.example/share?house={0}&city={1}";

    eng::Handle<eng::Node> panel, confirmButton;
    eng::Handle<eng::Text> buildingTitle, levelText;
    eng::Handle<eng::UiImage> buildingImg;
    const BuildingSData* building = nullptr;
    int32_t buildingId = 0;

    void OnDiscover(void* sender, EventArgs* args);
    void Open(const BuildingSData* data);
    void Close();
    void AdCloseCallback();
    void OnClickShare();
    void LevelUpUsage();
    void CheckAndUnlockGuardDialog();
    // The text the share button sends.
    std::string ShareText() const;

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;
    void OnDialogDestroy() override;

private:
    void RevealGuard(bool onlyEarlyLevels);
    bool subscribed_ = false;
};
