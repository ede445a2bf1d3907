/*
 * Adds a "goals" command to the script runner that switches city, drops a postcard box on the
 * board or overrides an A/B answer. Check accepts or rejects the words and Run carries them out,
 * reading them by position without testing their number again, so Run relies on Check having
 * passed. Both report failure by returning false with a text in error.
 */
#include "game/goals/GoalsScript.h"

#include <string>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/board/CityManager.h"
#include "game/board/ItemSlot.h"
#include "game/board/MergeManager.h"
#include "game/goals/CityChangeUI.h"
#include "game/services/ABTestHelper.h"

namespace GoalsScript {
namespace {

constexpr const char* kUsage = "goals needs: city Shanghai|Guangzhou, postcard, or switch NAME 0|1";

bool Check(const std::vector<std::string>& a, std::string& error) {
    // Each form needs its exact word count, so "postcard" with an extra word fails, as does a
    // switch value such as "true".
    const bool ok = (a.size() == 2 && a[0] == "city" && (a[1] == "Shanghai" || a[1] == "Guangzhou")) ||
                    (a.size() == 1 && a[0] == "postcard") ||
                    (a.size() == 3 && a[0] == "switch" && !a[1].empty() && (a[2] == "0" || a[2] == "1"));
    if (!ok) error = kUsage;
    return ok;
}

bool Run(const std::vector<std::string>& a, std::string& error) {
    eng::Engine* engine = eng::Engine::Current();
    if (a[0] == "city") {
        // Unlike the `city` verb, this also accepts a selector that is hidden, and fails if there
        // is none.
        eng::Node* n = engine ? engine->Find("/Canvas/RightBar/CitySelector") : nullptr;
        CityChangeUI* ui = n ? n->GetComponent<CityChangeUI>() : nullptr;
        if (!ui) {
            error = "this scene has no city selector";
            return false;
        }
        ui->ChangeCity(a[1]);
        return true;
    }
    if (a[0] == "switch") {
        ABTestHelper::Instance().Answers().SetOverride(a[1], a[2] == "1" ? 1 : 0);
        return true;
    }
    // Check lets no fourth form through, so what remains here is "postcard".
    MergeManager* mm = MergeManager::instance;
    ItemSlot* slot = mm ? mm->GetFreeItemSlot() : nullptr;
    if (!slot) {
        error = "no free tank for a postcard box";
        return false;
    }
    // The box borrows the default building's id; ChestType::postcard is what sets it apart. The
    // same shared object goes to CityManager under the slot's index and then to the view, so data
    // and picture refer to one building.
    auto box = std::make_shared<Building>(CityManager::Instance().GetDefaultBuilding()->id, false, ChestType::postcard);
    CityManager::Instance().SetBuilding(slot->index, box);
    mm->CreateHouseView(*slot, box);
    return true;
}

}  // namespace

void Attach(eng::ScriptRunner& runner) {
    eng::ScriptRunner::CustomCommand c;
    c.check = Check;
    c.run = Run;
    runner.AddCommand("goals", std::move(c));
}

}  // namespace GoalsScript
