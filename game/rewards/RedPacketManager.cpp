#include "game/rewards/RedPacketManager.h"

#include <optional>
#include <string>

#include "engine/scene/Node.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/ABTestHelper.h"
#include "game/services/StatisticManager.h"
#include "game/services/UsageConst.h"
#include "game/shell/RouterManager.h"

bool RedPacketManager::CanSpawnRedPacket() {
    eng::IPrefStore& store = PersistenDataHelper::Store();
    if (!store.HasKey(kCanSpawnKey)) return false;  // nothing has allowed them
    const std::optional<int32_t> v = store.GetInt(kCanSpawnKey);
    if (v == 1) return true;
    if (v == 0) return false;
    PersistenDataHelper::KeepAside(kCanSpawnKey, "is neither 0 nor 1; red packets stay off");
    store.DeleteKey(kCanSpawnKey);
    store.SetInt(kCanSpawnKey, 0);
    return false;
}

void RedPacketManager::Awake() {
    if (!Instance) Instance = this;
    if (eng::Node* p = giftRedPacket.Get()) p->SetActive(false);
}

void RedPacketManager::OnDestroy() {
    floating_.Stop();
    if (Instance == this) Instance = nullptr;
}

void RedPacketManager::Update(float dt) {
    if (ABTestHelper::Instance().GetRedPacketStyle() != 2 || !CanSpawnRedPacket()) return;
    pastTime += dt;
    if (pastTime >= RED_PACKET_INTERVALS) {
        StartPacket();
        RED_PACKET_INTERVALS = kInterval;
        pastTime = 0;
        StatisticManager::Record(UsageConst::Marivane_redenvelope_show);
    } else if (isFirst) {
        isFirst = false;
        RED_PACKET_INTERVALS = kFirstInterval;
    }
}

void RedPacketManager::StartPacket() {
    eng::Node* p = giftRedPacket.Get();
    if (!p) return;
    floating_.Start(p, path, [this] {
        pastTime = 0;
        if (eng::Node* n = giftRedPacket.Get()) n->SetActive(false);
    });
}

void RedPacketManager::OnPacketClick() {
    floating_.Stop();
    if (eng::Node* n = giftRedPacket.Get()) n->SetActive(false);
    RouterManager::Open(Route::OpenLuckyMoneyDialog);
}

void LuckyMoneyTips::Awake() {
    EventManager::Instance().AddEventListener(EventDefine::LuckyMoneyTips, EventHandler::Member(this, &LuckyMoneyTips::OnTips));
    if (eng::Node* t = Tips.Get()) t->SetActive(false);
}

void LuckyMoneyTips::OnDestroy() {
    EventManager::Instance().RemoveEventListener(EventDefine::LuckyMoneyTips, EventHandler::Member(this, &LuckyMoneyTips::OnTips));
}

void LuckyMoneyTips::OnTips(void*, EventArgs*) {
    if (Type != 1) return;
    if (eng::Node* t = Tips.Get()) t->SetActive(true);
    left_ = kShowSeconds;
    Wake();
}

void LuckyMoneyTips::Update(float dt) {
    if (left_ <= 0) return Sleep();  // until it is shown again
    left_ -= dt;
    if (left_ <= 0)
        if (eng::Node* t = Tips.Get()) t->SetActive(false);
}
