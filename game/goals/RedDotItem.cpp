#include "game/goals/GoalsLinks.h"
#include "game/goals/RedDotItem.h"

#include "engine/scene/Node.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/MergeManager.h"
#include "game/core/EventManager.h"
#include "game/goals/AchievementManager.h"
#include "game/goals/CollectionManager.h"
#include "game/goals/TaskManager.h"
#include "game/services/ABTestHelper.h"

RedDotItem* RedDotItem::Attach(eng::Node* button, eng::Node* dot, RedDotType type) {
    if (!button) return nullptr;
    auto* item = button->AddComponent<RedDotItem>();
    item->redDot = dot;
    item->redDotType = type;
    return item;
}

void RedDotItem::Awake() {
    EventManager::Instance().AddEventListener(EventDefine::RefreshPhoneRedDot, this, &RedDotItem::UpdatePhoneRedDot);
    subscribed_ = true;
}

void RedDotItem::OnDestroy() {
    if (subscribed_)
        EventManager::Instance().RemoveEventListener(EventDefine::RefreshPhoneRedDot, this, &RedDotItem::UpdatePhoneRedDot);
    subscribed_ = false;
}

void RedDotItem::Start() {
    enabled_ = ABTestAutoHelper::Instance().GetDIV_RED_DOT() != 0;
    if (!enabled_) return;
    // The first answer comes at once, then once a second.
    if (Polled()) Poll();
}

bool RedDotItem::Polled() const { return redDotType != RedDotType::promotion_phone && redDotType != RedDotType::double_income; }

bool RedDotItem::dotShown() const { return redDot && redDot->activeSelf(); }

void RedDotItem::SetDot(bool on) {
    if (eng::Node* d = redDot.Get())
        if (d->activeSelf() != on) d->SetActive(on);
}

void RedDotItem::DismissRedDot() {
    isShowIn3Second = false;
    dismissTimer_ = -1;
    // A reminder never hides a dot whose shop gift is really waiting.
    if (redDotType == RedDotType::shop && GoalsLinks::Current().ShopGiftDue()) return;
    SetDot(false);
}

void RedDotItem::UpdatePhoneRedDot(void*, EventArgs*) {
    if (redDotType != RedDotType::promotion_phone) return;
    SetDot(false);
    if (phoneSmallRedDot) phoneSmallRedDot->SetActive(false);
    if (phoneSelf) phoneSelf->SetActive(true);
}

void RedDotItem::Poll() {
    ++polls_;
    switch (redDotType) {
        case RedDotType::task: SetDot(TaskManager::Instance().ShouldShowRedDot()); break;
        case RedDotType::achi: {
            // One walk of the list: the entries it finds claimable are what the dot shows.
            AchievementManager& am = AchievementManager::Instance();
            am.DiscoverNewAchi();
            SetDot(am.claimableCount() > 0);
            break;
        }
        case RedDotType::auto_merge: {
            const bool buff = GoalsLinks::Current().HasAutoMergeBuff();
            MergeManager* mm = MergeManager::instance;
            SetDot(!buff && mm && mm->GetFreeItemSlotCount() <= 0);
            break;
        }
        case RedDotType::handbook: SetDot(CollectionManager::HasInstance() && CollectionManager::Instance().HasNewPostCard()); break;
        case RedDotType::city_shanghai: SetDot(CityManager::Instance().shouldShowRedDot("Shanghai")); break;
        case RedDotType::city_guangzhou: SetDot(CityManager::Instance().shouldShowRedDot("Guangzhou")); break;
        case RedDotType::shop:
            if (GoalsLinks::Current().ShopGiftDue()) SetDot(true);
            else if (!isShowIn3Second) SetDot(false);
            break;
        case RedDotType::enter_guard: {
            if (!GoalsLinks::Current().SushiEntryReady()) {
                SetDot(false);
            } else if (!UnlockGuardCoolDown) {
                UnlockGuardCoolDown = true;
                SetDot(true);
                dismissTimer_ = kReminderShows;
                guardTimer_ = kGuardCoolDown;
            }
            break;
        }
        default: break;
    }
}

void RedDotItem::Update(float dt) {
    if (!enabled_) return;
    if (dismissTimer_ >= 0 && (dismissTimer_ -= dt) <= 0) DismissRedDot();
    if (guardTimer_ >= 0 && (guardTimer_ -= dt) <= 0) {
        guardTimer_ = -1;
        SetUnlockGuardCoolDown();
    }
    if (Polled() && (pollTimer_ += dt) >= kPollSeconds) {
        pollTimer_ = 0;
        Poll();
    }
    // The reminders of the double income and the shop follow the city's level; the other dots are done.
    if (redDotType != RedDotType::double_income && redDotType != RedDotType::shop) return;
    if (!CityManager::HasInstance()) return;
    const int32_t level = CityManager::Instance().currentCity().discoverRebuild;
    if (redDotType == RedDotType::double_income && level > 4) {
        const bool running = GoalsLinks::Current().DoubleIncomeRunning();
        if (running) {
            if (!isShowIn3Second) SetDot(false);
        } else {
            doubleIncomeShowTime += dt;
            if (doubleIncomeShowTime >= kReminderEvery && !dotShown()) {
                SetDot(true);
                isShowIn3Second = true;
                dismissTimer_ = kReminderShows;
                doubleIncomeShowTime = 0;
            }
        }
    }
    if (redDotType == RedDotType::shop && level > 5) {
        shopShowTime += dt;
        if (shopShowTime >= kReminderEvery && !dotShown()) {
            SetDot(true);
            isShowIn3Second = true;
            dismissTimer_ = kReminderShows;
            shopShowTime = 0;
        }
    }
}
