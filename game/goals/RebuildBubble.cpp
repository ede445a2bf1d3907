#include "game/goals/RebuildBubble.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/core/TimeUtils.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"
#include "game/services/UsageAnalytics.h"

std::string RebuildBubble::DisplayName(const std::string& city) {
    return StaticDataManager::TranslateTitle(city == "Shanghai" ? "Shanghai" : "Guangzhou");
}

std::string RebuildBubble::DateKey() { return kDateKey + CityManager::Instance().currentCityName(); }

void RebuildBubble::Start() {
    EventManager& em = EventManager::Instance();
    em.AddEventListener(EventDefine::CityChange, this, &RebuildBubble::OnCityChange);
    em.AddEventListener(EventDefine::MergeDiscover, this, &RebuildBubble::OnMergeDiscover);
    subscribed_ = true;
    if (rebuildBubble) rebuildBubble->SetActive(false);
    DisableCityRebuildBubble();
    StartRoutine(UpdateDate());
}

void RebuildBubble::OnDestroy() {
    if (!subscribed_) return;
    EventManager& em = EventManager::Instance();
    em.RemoveEventListener(EventDefine::CityChange, this, &RebuildBubble::OnCityChange);
    em.RemoveEventListener(EventDefine::MergeDiscover, this, &RebuildBubble::OnMergeDiscover);
    subscribed_ = false;
}

void RebuildBubble::OnCityChange(void*, EventArgs*) { StartRoutine(UpdateDate()); }
void RebuildBubble::OnMergeDiscover(void*, EventArgs*) { StartRoutine(UpdateDate()); }

eng::Routine RebuildBubble::UpdateDate() {
    // The board decides the button's visibility in the same frame; look a little later.
    co_await eng::WaitSeconds(0.2f);
    if (!rebuildButton || !rebuildButton->activeInHierarchy()) co_return;
    const std::string today = TimeUtils::DateText(TimeUtils::GetTimeStamp());
    if (GoalStore::Day(DateKey()) == today) co_return;
    PersistenDataHelper::SetString(DateKey(), today);
    ShowBubble(kShowSeconds);
}

eng::Routine RebuildBubble::HideAfter(eng::Handle<eng::Node> bubble, float seconds) {
    co_await eng::WaitSeconds(seconds);
    if (eng::Node* b = bubble.Get()) b->SetActive(false);
}

void RebuildBubble::ShowBubble(float duration) {
    StopAllRoutines();
    eng::Node* bubble = rebuildBubble.Get();
    if (!bubble) return;
    if (bubble->childCount() > 0)
        if (auto* t = bubble->children()[0]->GetComponent<eng::Text>())
            t->SetText(StringFormat(StaticDataManager::TranslateTitle("Tap to rebuild {0}"),
                                    DisplayName(CityManager::Instance().currentCityName())));
    bubble->SetActive(true);
    UsageAnalytics::Record("Marivane_Homepage_Rebuild_Bubble_Show");
    StartRoutine(HideAfter(rebuildBubble, duration));
}

bool RebuildBubble::bubbleShown() const { return rebuildBubble && rebuildBubble->activeSelf(); }

void RebuildBubble::OnBubbleClick() {
    UsageAnalytics::Record("Marivane_Homepage_Rebuild_Bubble_Click");
    BubbleDisable();
}

void RebuildBubble::BubbleDisable() {
    StopAllRoutines();
    if (rebuildBubble) rebuildBubble->SetActive(false);
}

void RebuildBubble::DisableCityRebuildBubble() {
    StopAllRoutines();
    if (shanghaiRebuildBubble) shanghaiRebuildBubble->SetActive(false);
    if (guangzhouRebuildBubble) guangzhouRebuildBubble->SetActive(false);
}

void RebuildBubble::ShowCityRebuildBubble() {
    // Shown again when the player backs out of the rebuild dialog, so the offer is not lost.
    if (!rebuildButton || !rebuildButton->activeInHierarchy()) return;
    const bool shanghai = CityManager::Instance().currentCityName() == "Shanghai";
    eng::Handle<eng::Node> bubble = shanghai ? shanghaiRebuildBubble : guangzhouRebuildBubble;
    if (!bubble) return;
    StopAllRoutines();
    bubble->SetActive(true);
    UsageAnalytics::Record(shanghai ? "Marivane_Homepage_Rebuild_Shanghai_Bubble_Show"
                                    : "Marivane_Homepage_Rebuild_Guangzhou_Bubble_Show");
    StartRoutine(HideAfter(bubble, kShowSeconds));
}

void RebuildBubble::OnShanghaiRebuildBubbleClicked() {
    UsageAnalytics::Record("Marivane_Homepage_Rebuild_Shanghai_Bubble_Click");
    StopAllRoutines();
    if (shanghaiRebuildBubble) shanghaiRebuildBubble->SetActive(false);
}

void RebuildBubble::OnGuangzhouRebuildBubbleClicked() {
    UsageAnalytics::Record("Marivane_Homepage_Rebuild_Guangzhou_Bubble_Click");
    StopAllRoutines();
    if (guangzhouRebuildBubble) guangzhouRebuildBubble->SetActive(false);
}
