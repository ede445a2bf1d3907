#include "game/rewards/GiftUI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "game/board/BoardLinks.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawnerLinks.h"
#include "game/board/LevelProgress.h"
#include "game/core/EventManager.h"
#include "game/core/NumberUtils.h"
#include "game/core/StringFormat.h"
#include "game/data/StaticDataManager.h"
#include "game/rewards/RewardBuffs.h"
#include "game/rewards/RewardVideo.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageConst.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/RouterManager.h"

void GiftIcon::Awake() {
    if (!image) image = node()->GetComponent<eng::UiImage>();
    if (eng::UiImage* img = image.Get()) img->SetSpritePath(bgSprites[1]);
}

void GiftUI::Awake() {
    if (instance && instance != this) {
        node()->engine().Destroy(node());
        return;
    }
    instance = this;
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &GiftUI::OnCityChange);
    EventManager::Instance().AddEventListener(RouterManager::ON_START_GUARD, this, &GiftUI::OnStartGuard);
}

void GiftUI::Start() {
    nextGiftTime = eng::Time::time() + getGifTimeInterval();
    for (GiftType t : {GiftType::coin, GiftType::speedUp, GiftType::mystery})
        if (eng::Node* n = GiftNode(t)) {
            n->SetActive(false);
            if (auto* b = n->GetComponent<eng::Button>()) b->onClick.AddListener([this, t] { OnGiftClick(t); });
        }
}

void GiftUI::OnDestroy() {
    if (instance != this) return;
    floating_.Stop();
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &GiftUI::OnCityChange);
    EventManager::Instance().RemoveEventListener(RouterManager::ON_START_GUARD, this, &GiftUI::OnStartGuard);
    instance = nullptr;
}

eng::Node* GiftUI::GiftNode(GiftType type) const {
    switch (type) {
        case GiftType::coin: return giftCoin.Get();
        case GiftType::speedUp: return giftSpeedUp.Get();
        case GiftType::mystery: return giftBox.Get();
    }
    return nullptr;
}

int32_t GiftUI::FloatingType() const { return currentGift ? static_cast<int32_t>(floatingType_) : -1; }

void GiftUI::Update(float) {
    if (HouseSpawnerLinks::Current().TutorialRunning() || currentGift) return;
    if (!LevelProgress::instance || LevelProgress::instance->currentLevel < kFromLevel) return;
    if (RouterManager::InMiniGame()) return;
    if (eng::Time::time() < nextGiftTime) return;
    const float r = eng::Random::value();
    if (r < 0.33f) {
        StatisticManager::Record(UsageConst::Marivane_Gift_Mystery_Show);
        SpawnNewGift(GiftType::mystery);
    } else if (r < 0.66f) {
        StatisticManager::Record(UsageConst::Marivane_Gift_Coin_Show);
        SpawnNewGift(GiftType::coin);
    } else {
        StatisticManager::Record(UsageConst::Marivane_Gift_Crazy_Show);
        SpawnNewGift(GiftType::speedUp);
    }
}

void GiftUI::SpawnNewGift(GiftType type) {
    eng::Node* gift = GiftNode(type);
    if (!gift) gift = currentGift.Get();  // any other value restarts the current gift's path
    if (!gift) return;
    if (eng::Node* old = currentGift.Get(); old && old != gift) {
        floating_.Stop();
        old->SetActive(false);
    }
    if (GiftNode(type)) floatingType_ = type;
    currentGift = gift;
    floating_.Start(gift, path, [this] {
        if (eng::Node* n = currentGift.Get()) n->SetActive(false);
        currentGift.Reset();
        nextGiftTime = eng::Time::time() + getGifTimeInterval();
    });
}

void GiftUI::CancelGift() {
    eng::Node* n = currentGift.Get();
    if (!n) return;
    floating_.Stop();
    n->SetActive(false);
    currentGift.Reset();
    nextGiftTime = eng::Time::time() + getGifTimeInterval();
}

void GiftUI::OnGiftClick(GiftType type) {
    floating_.Stop();
    if (eng::Node* n = currentGift.Get()) n->SetActive(false);
    currentGift.Reset();
    nextGiftTime = eng::Time::time() + getGifTimeIntervalWithClicked();
    RewardVideo::Callbacks cb;
    cb.onReward = [type] { PayGift(type); };
    RewardVideo::Request({}, std::move(cb));
}

void GiftUI::PayGift(GiftType type) {
    switch (type) {
        case GiftType::coin: {
            const int64_t amount = SaturatingMul(CityManager::Instance().GetIncrease(), kCoinSeconds);
            if (NoticeUI* notice = NoticeUI::instance)
                notice->OpenShortNotice(StringFormat(StaticDataManager::TranslateTitle("You got {0} money!"), BoardLinks::GetSuffix(amount)),
                                        StaticDataManager::TranslateTitle("Congratulations!"));
            BoardLinks::AddCoins(amount);
            StatisticManager::Record(UsageConst::Marivane_Gift_Coin_Click);
            break;
        }
        case GiftType::speedUp:
            RewardBuffs::ShowCrazyModeDialog();
            RewardBuffs::AddFasterBoxTime(SPEED_UP_TIME);
            StatisticManager::Record(UsageConst::Marivane_Gift_Crazy_Click);
            break;
        case GiftType::mystery:
            RewardBuffs::ShowBetterBoxDialog();
            RewardBuffs::AddBetterBoxTime(MYSTERY_TIME);
            StatisticManager::Record(UsageConst::Marivane_Gift_Mystery_Click);
            break;
    }
}

void GiftUI::OnCityChange(void*, EventArgs*) { CancelGift(); }
void GiftUI::OnStartGuard(void*, EventArgs*) { CancelGift(); }
