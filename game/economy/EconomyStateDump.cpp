#include "game/economy/EconomyStateDump.h"

#include <vector>

#include "game/core/TimeUtils.h"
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
    for (const auto& section : Sections()) section(eco);
    state["economy"] = std::move(eco);
}
