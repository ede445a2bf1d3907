#include "tools/balance_sim/Bot.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/platform/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "game/board/CityManager.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeHouse.h"
#include "game/board/MergeManager.h"
#include "game/data/BuildingSData.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/OfflineEarning.h"
#include "game/economy/QuikShop.h"
#include "game/economy/ShopManager.h"
#include "game/shell/NoticeUI.h"

namespace {

constexpr const char* kAccept = "/Canvas/LaunchPage/Panel/Buttons/Accept";
constexpr const char* kLaunchPanel = "/Canvas/LaunchPage/Panel";
constexpr const char* kTrash = "/Canvas/BottomBar/Trash";
constexpr const char* kChestButton = "/Canvas/BottomBar/ChestButton";
constexpr const char* kQuickBuy = "/Canvas/BottomBar/QuikShop/BuyBtn";
constexpr const char* kTestAd = "/TestAdCanvas/TestAd";
constexpr const char* kTestAdClose = "/TestAdCanvas/TestAd/Close";
constexpr int kDragSteps = 6;

// The buttons that end a dialog, best first: a player takes what is given, then closes.
constexpr const char* kDialogButtons[] = {"ConfirmBtn", "OkBtn", "CollectBtn", "ClaimBtn", "FreeBtn", "CloseBtn", "BackBtn"};

// The first shown descendant of `root` with this name, depth first.
eng::Node* ShownChild(eng::Node* root, const std::string& name) {
    for (size_t i = 0; i < root->childCount(); ++i) {
        eng::Node* c = root->child(i);
        if (!c->activeSelf()) continue;
        if (c->name == name) return c;
        if (eng::Node* found = ShownChild(c, name)) return found;
    }
    return nullptr;
}

std::string SlotPath(int i) { return "/Canvas/Board/Slot" + std::to_string(i); }

// An open fish in a usable tank that the player may pick up.
struct Fish {
    int slot = 0;
    int id = 0;
    int level = 0;
    bool lastLevel = false;
};

std::vector<Fish> OpenFish() {
    std::vector<Fish> out;
    MergeManager* mm = MergeManager::instance;
    if (!mm) return out;
    for (int i = 0; i < static_cast<int>(mm->itemSlots.size()); ++i) {
        ItemSlot* slot = mm->GetSlot(i);
        if (!slot || !slot->IsEnable() || slot->isADGrid || slot->IsMoving()) continue;
        MergeHouse* h = slot->item();
        if (!h || !h->isUnpacked || !h->building || h->building->id == 0 || !h->building->isUnpacked) continue;
        const BuildingSData* row = h->staticData();
        if (!row) continue;
        out.push_back({i, h->building->id, row->level, row->upgrade == 0});
    }
    return out;
}

}  // namespace

void Bot::Frames(int n) {
    for (int i = 0; i < n; ++i) runner_.Frame();
}

eng::Vec2 Bot::Centre(const eng::Node& n) const { return n.ScreenRect().Center(); }

bool Bot::Busy() const {
    MergeManager* mm = MergeManager::instance;
    return mm && mm->IsHouseSwapingOrMoving();
}

void Bot::Tap(eng::Vec2 at) {
    eng::PlatformEvent e{eng::PlatformEvent::Type::PointerDown};
    e.position = at;
    engine_.PushEvent(e);
    Frames(1);
    e.type = eng::PlatformEvent::Type::PointerUp;
    engine_.PushEvent(e);
    Frames(2);
}

void Bot::WaitForLanding() {
    // Flights take 0.13 to 0.16 seconds; a finger is not faster than that anyway.
    for (int i = 0; i < 60 && Busy(); ++i) Frames(1);
    Frames(6);
}

// Press on the fish, move to the target in a few steps, then release on the target's centre as it is at
// that moment (the trash slides while a fish is held).
void Bot::Drag(eng::Vec2 from, const std::string& toPath) {
    eng::Node* target = engine_.Find(toPath);
    if (!target) return;
    eng::PlatformEvent e{eng::PlatformEvent::Type::PointerDown};
    e.position = from;
    engine_.PushEvent(e);
    Frames(2);
    const eng::Vec2 to = Centre(*target);
    for (int i = 1; i <= kDragSteps; ++i) {
        e.type = eng::PlatformEvent::Type::PointerMove;
        e.position = from + (to - from) * (static_cast<float>(i) / kDragSteps);
        engine_.PushEvent(e);
        Frames(1);
    }
    e.type = eng::PlatformEvent::Type::PointerMove;
    e.position = Centre(*target);
    engine_.PushEvent(e);
    Frames(1);
    e.type = eng::PlatformEvent::Type::PointerUp;
    engine_.PushEvent(e);
    Frames(1);
    WaitForLanding();
}

bool Bot::AcceptConsent(double timeoutSeconds) {
    const int frames = static_cast<int>(timeoutSeconds * 60);
    Frames(3);
    bool tapped = false;
    for (int i = 0; i < frames; ++i) {
        eng::Node* panel = engine_.Find(kLaunchPanel);
        if (!panel || !panel->activeInHierarchy()) return true;
        eng::Node* accept = engine_.Find(kAccept);
        if (!tapped && accept && accept->activeInHierarchy()) {
            Tap(Centre(*accept));
            tapped = true;
            continue;
        }
        Frames(1);
    }
    return false;
}

// A level-up (or any other) notice waits for its button; the player reads it and taps OK.
bool Bot::CloseNotices() {
    if (!NoticeUI::HasInstance()) return false;
    NoticeUI* notice = NoticeUI::instance;
    if (!notice || !notice->IsShowing()) return false;
    eng::Node* button = nullptr;
    if (notice->confirmBtn && notice->confirmBtn->node()->activeInHierarchy()) button = notice->confirmBtn->node();
    else if (notice->closeBtn && notice->closeBtn->node()->activeInHierarchy()) button = notice->closeBtn->node();
    if (!button) return false;
    Tap(Centre(*button));
    Frames(20);  // the box closes with a short animation
    ++stats_.noticesClosed;
    return true;
}

bool Bot::CloseDialogs() {
    eng::Node* layer = engine_.Find("/DialogCanvas");
    if (!layer) return false;
    for (size_t i = layer->childCount(); i-- > 0;) {
        eng::Node* dialog = layer->child(i);
        if (!dialog->activeSelf()) continue;
        // The shared notice box (a level-up, say) keeps its root shown: ask it.
        if (dialog->name == NoticeUI::TypeName) {
            if (CloseNotices()) return true;
            continue;
        }
        for (const char* name : kDialogButtons) {
            eng::Node* button = ShownChild(dialog, name);
            if (!button) continue;
            Tap(Centre(*button));
            Frames(20);  // the dialog closes with a short animation
            ++stats_.dialogsClosed;
            return true;
        }
    }
    return false;
}

bool Bot::TapClosedChest() {
    MergeManager* mm = MergeManager::instance;
    if (!mm) return false;
    for (int i = 0; i < static_cast<int>(mm->itemSlots.size()); ++i) {
        ItemSlot* slot = mm->GetSlot(i);
        if (!slot || !slot->IsEnable() || slot->isADGrid) continue;
        MergeHouse* h = slot->item();
        if (!h || h->isUnpacked) continue;
        Tap(Centre(*h->node()));
        Frames(3);
        ++stats_.chestTaps;
        return true;
    }
    return false;
}

// The lowest pair first: small merges feed the bigger ones in the same look.
bool Bot::MergeOnePair() {
    std::map<int, std::vector<Fish>> byId;
    for (const Fish& f : OpenFish())
        if (!f.lastLevel) byId[f.id].push_back(f);
    const Fish* a = nullptr;
    const Fish* b = nullptr;
    for (const auto& [id, list] : byId) {
        if (list.size() < 2) continue;
        if (!a || list[0].level < a->level) {
            a = &list[0];
            b = &list[1];
        }
    }
    if (!a) return false;
    const int mergesBefore = CityManager::Instance().currentCity().mergeCount;
    MergeHouse* dragged = MergeManager::instance->GetSlot(b->slot)->item();
    Drag(Centre(*dragged->node()), SlotPath(a->slot));
    if (CityManager::Instance().currentCity().mergeCount == mergesBefore) {
        ++stats_.failedDrags;
        return false;
    }
    ++stats_.merges;
    return true;
}

bool Bot::SellLowest() {
    MergeManager* mm = MergeManager::instance;
    if (!mm || mm->GetFreeItemSlot() != nullptr) return false;
    std::vector<Fish> fish = OpenFish();
    if (fish.empty()) return false;
    const Fish lowest = *std::min_element(fish.begin(), fish.end(), [](const Fish& x, const Fish& y) {
        return x.level < y.level;
    });
    Drag(Centre(*mm->GetSlot(lowest.slot)->item()->node()), kTrash);
    if (mm->GetSlot(lowest.slot)->item() != nullptr) {
        ++stats_.failedDrags;
        return false;
    }
    ++stats_.sells;
    return true;
}

void Bot::TapChestButton() {
    eng::Node* button = engine_.Find(kChestButton);
    if (!button || !MergeManager::instance || MergeManager::instance->GetFreeItemSlot() == nullptr) return;
    for (int i = 0; i < buttonTapsPerLook; ++i) {
        Tap(Centre(*button));
        ++stats_.buttonTaps;
    }
}

void Bot::Act() {
    // A bounded number of moves per look, so that a fault in the game cannot hang the run.
    for (int move = 0; move < 64; ++move) {
        if (Busy()) {
            WaitForLanding();
            continue;
        }
        // An ad the game shows on its own covers everything: it is watched and closed.
        if (AdShown() && WatchAd()) continue;
        // The top dialog first: a tap lands on whatever is drawn over the rest.
        if (CloseDialogs()) continue;
        if (TapClosedChest()) continue;
        if (MergeOnePair()) continue;
        if (SellLowest()) continue;
        break;
    }
    TapChestButton();
}

bool Bot::FreeTank() const { return MergeManager::instance && MergeManager::instance->GetFreeItemSlot() != nullptr; }

bool Bot::AdShown() const {
    eng::Node* ad = engine_.Find(kTestAd);
    return ad && ad->activeInHierarchy();
}

bool Bot::WatchAd() {
    auto shown = [&] { return AdShown(); };
    // The ad loads for a moment before it shows.
    for (int i = 0; i < 120 && !shown(); ++i) Frames(1);
    if (!shown()) return false;
    // Then it counts down; closing it after the end pays the reward. A second's look at a time.
    Frames(60 * 5);
    for (int i = 0; i < 60 && shown(); ++i) {
        if (eng::Node* close = engine_.Find(kTestAdClose); close && close->activeInHierarchy()) Tap(Centre(*close));
        Frames(60);
    }
    if (shown()) return false;
    ++stats_.videos;
    Frames(30);
    return true;
}

int Bot::BuyFromShop(int max, bool videos) {
    int bought = 0;
    for (int tries = 0; bought < max && tries < max + 4; ++tries) {
        QuikShop* shop = QuikShop::instance;
        CurrencyManager* cm = CurrencyManager::instance;
        eng::Node* button = engine_.Find(kQuickBuy);
        if (!shop || !cm || !button || !button->activeInHierarchy() || !FreeTank() || Busy()) break;
        ShopItem* item = shop->currentShopItem();
        if (!item) break;
        const ShopState state = shop->currentShopState;
        const int64_t coinsBefore = cm->coins;
        const int videosBefore = CityManager::Instance().currentCity().watchVideoCount;
        if (state == ShopState::normal) {
            if (cm->coins < item->getPrice()) break;
            Tap(Centre(*button));
            WaitForLanding();
            if (CurrencyManager::instance->coins >= coinsBefore) break;  // nothing was sold
        } else if (videos) {
            Tap(Centre(*button));
            if (!WatchAd()) break;
            WaitForLanding();
            if (CityManager::Instance().currentCity().watchVideoCount == videosBefore) break;
        } else {
            break;
        }
        ++bought;
        ++stats_.bought;
    }
    return bought;
}

bool Bot::CollectOffline() {
    auto showing = [] { return OfflineEarning::instance && OfflineEarning::instance->IsShowing(); };
    for (int i = 0; i < 180 && !showing(); ++i) Frames(1);
    if (!showing()) return false;
    eng::Node* popup = engine_.Find(std::string("/DialogCanvas/") + OfflineEarning::kTemplate);
    eng::Node* collect = popup ? ShownChild(popup, "CollectBtn") : nullptr;
    if (!collect || !collect->activeInHierarchy()) return false;
    Tap(Centre(*collect));
    Frames(30);
    if (showing()) return false;
    ++stats_.offlineCollected;
    return true;
}
