#include "game/economy/EconomyStateDump.h"

#include <vector>

#include "engine/scene/Time.h"
#include "game/board/CityManager.h"
#include "game/core/CountDownTimer.h"
#include "game/core/TimeUtils.h"
#include "game/economy/AutoMerge.h"
#include "game/economy/MonoShopManager.h"
#include "game/economy/OfflineEarning.h"
#include "game/economy/QuikShop.h"
#include "game/economy/ShopManager.h"
#include "game/economy/BuffManager.h"
#include "game/economy/DoubleIncome.h"
#include "game/economy/NewBuffManager.h"

namespace {
std::vector<std::function<void(nlohmann::ordered_json&)>>& Sections() {
    static std::vector<std::function<void(nlohmann::ordered_json&)>> list;
    return list;
}
}  // namespace

void EconomyStateDump::AddSection(std::function<void(nlohmann::ordered_json&)> section) {
    Sections().push_back(std::move(section));
}

void EconomyStateDump::Fill(nlohmann::ordered_json& state) {
    nlohmann::ordered_json eco;
    nlohmann::ordered_json buffs = nlohmann::ordered_json::object();
    if (BuffManager* bm = BuffManager::Instance) {
        static const char* names[] = {"doubleIncome", "betterBox", "fasterBox", "autoMerge"};
        for (int i = 0; i < BuffManager::kBuffCount; ++i) {
            const auto b = static_cast<BuffManager::Buff>(i);
            const double left = bm->RemainSeconds(b);
            buffs[names[i]] = {{"end", TimeUtils::ToStoredText(bm->End(b))},
                               {"secondsLeft", left > 0 ? static_cast<int64_t>(left) : 0}};
        }
        buffs["adPaused"] = bm->adPaused();
    }
    buffs["isDoubleCoin"] = DoubleIncome::IsDoubleCoin;
    eco["buffs"] = std::move(buffs);
    NewBuffManager& nb = NewBuffManager::Instance();
    eco["permanentBuffs"] = {{"Increace", nb.GetBuffbyType(BuffType::Increace)},
                             {"Mystery", nb.GetBuffbyType(BuffType::Mystery)},
                             {"DoubleCrit", nb.GetBuffbyType(BuffType::DoubleCrit)}};
    if (ShopManager::HasInstance() && CityManager::HasInstance() && CityManager::Instance().currentCityPtr()) {
        ShopManager& shop = ShopManager::Instance();
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const ShopItem& item : shop.CurrentItems()) {
            if (item.buyTimes == 0 && !item.adUnlock && !item.unlocked) continue;  // only what changed
            items.push_back({{"id", item.id}, {"level", item.level()}, {"buyTimes", item.buyTimes},
                             {"adUnlock", item.adUnlock}, {"price", item.getPrice()}});
        }
        eco["shopItems"] = std::move(items);
        eco["ShopNextGiftTime"] = TimeUtils::ToStoredText(shop.ShopNextGiftTime());
        eco["shopRedDot"] = shop.shouldDisplayRedDot();
    }
    if (QuikShop* q = QuikShop::instance) {
        static const char* states[] = {"normal", "free", "unlock"};
        const ShopItem* item = q->currentShopItem();
        eco["quickBuy"] = {{"state", states[static_cast<int>(q->currentShopState)]},
                           {"next", states[static_cast<int>(q->nextShopState)]},
                           {"secondsToChange", q->nextChangeTime - eng::Time::time()},
                           {"level", item ? item->level() : 0},
                           {"price", item ? item->getPrice() : 0},
                           {"coinNotEnough", q->isCoinNotEnough}};
    }
    if (OfflineEarning* o = OfflineEarning::instance)
        eco["offline"] = {{"lastState", o->lastState}, {"coinsToAdd", o->coinsToAdd}, {"popup", o->IsShowing()},
                          {"checking", o->checking()}};
    if (AutoMerge* am = AutoMerge::instance) {
        CountDownTimer& t = AutoMerge::freeMergeCountDownTimer();
        eco["autoMerge"] = {{"freeCooldownSeconds", t.isFinish() ? 0.0 : t.seconds()}, {"merges", am->merges},
                            {"dialog", am->IsDialogShowing()}};
    }
    if (MonoShopManager* m = MonoShopManager::instance) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (auto& h : m->monoShopItems)
            if (MonoShopItem* e = h.Get()) entries.push_back({{"level", e->level}, {"kind", e->Kind()}});
        eco["shopScreen"] = {{"open", m->IsShowing()}, {"entries", std::move(entries)}};
    }
    for (const auto& section : Sections()) section(eco);
    state["economy"] = std::move(eco);
}
