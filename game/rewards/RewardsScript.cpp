#include "game/rewards/RewardsScript.h"

#include <charconv>
#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "game/board/CityManager.h"
#include "game/board/HouseSpawner.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeManager.h"
#include "game/rewards/GiftUI.h"
#include "game/services/ABTestHelper.h"
#include "game/shell/RouterManager.h"

namespace RewardsScript {
namespace {

constexpr const char* kUsage =
    "rewards needs: route NAME [0|1], switch NAME NUMBER, chest egg|mystery LEVEL, or gift coin|speedUp|mystery";

bool Number(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool Check(const std::vector<std::string>& a, std::string& error) {
    int n = 0;
    const bool ok =
        (a.size() >= 2 && a.size() <= 3 && a[0] == "route" && (a.size() == 2 || a[2] == "0" || a[2] == "1")) ||
        (a.size() == 3 && a[0] == "switch" && Number(a[2], n)) ||
        (a.size() == 3 && a[0] == "chest" && (a[1] == "egg" || a[1] == "mystery") && Number(a[2], n) && n >= 1) ||
        (a.size() == 2 && a[0] == "gift" && (a[1] == "coin" || a[1] == "speedUp" || a[1] == "mystery"));
    if (!ok) error = kUsage;
    return ok;
}

bool Run(const std::vector<std::string>& a, std::string& error) {
    if (a[0] == "route") {
        if (!RouterManager::Open(a[1], a.size() == 3 && a[2] == "1")) {
            error = "no screen has the route " + a[1];
            return false;
        }
        return true;
    }
    int n = 0;
    if (a[0] == "switch") {
        Number(a[2], n);
        ABTestHelper::Instance().Answers().SetOverride(a[1], n);
        ABTestAutoHelper::Instance().Answers().SetOverride(a[1], n);
        return true;
    }
    if (a[0] == "gift") {
        GiftUI* bar = GiftUI::instance;
        if (!bar) {
            error = "this scene has no gift bar";
            return false;
        }
        bar->SpawnNewGift(a[1] == "coin" ? GiftType::coin : a[1] == "speedUp" ? GiftType::speedUp : GiftType::mystery);
        return true;
    }
    Number(a[2], n);
    MergeManager* mm = MergeManager::instance;
    ItemSlot* slot = mm ? mm->GetFreeItemSlot() : nullptr;
    const int32_t id = HouseSpawner::GetBuildingIdByLevel(n);
    if (!slot || id == 0) {
        error = slot ? "no house of level " + a[2] + " in this city" : "no free tank";
        return false;
    }
    auto b = std::make_shared<Building>(id, false, a[1] == "egg" ? ChestType::goldenEgg : ChestType::mystery);
    CityManager::Instance().SetBuilding(slot->index, b);
    mm->CreateHouseView(*slot, b);
    return true;
}

}  // namespace

void Attach(eng::ScriptRunner& runner) {
    eng::ScriptRunner::CustomCommand c;
    c.check = Check;
    c.run = Run;
    runner.AddCommand("rewards", std::move(c));
}

}  // namespace RewardsScript
