#include "game/sushi/GuardSushiRewards.h"

#include "engine/base/Log.h"
#include "game/data/ItemManager.h"
#include "game/sushi/SushiLinks.h"

namespace {
constexpr const char* kTag = "GuardSushi";
}

bool GuardSushiRewards::CanBePaid(int32_t type) {
    if (type < 1 || type > GameStaticResource::kItemCount) return false;
    return SushiLinks::Current().CanPay(type);
}

void GuardSushiRewards::PayNow(int32_t type, int64_t count) {
    if (count <= 0 || !CanBePaid(type)) {
        eng::Log::Warn(kTag, "nothing to pay for item " + std::to_string(type) + " x" + std::to_string(count));
        return;
    }
    SushiLinks::Current().Pay(type, count);
}

void GuardSushiRewards::ShowPrize(int32_t type, int64_t count, const std::string& text,
                                  std::function<void()> onConfirm) {
    if (CanBePaid(type) && count > 0) SushiLinks::Current().Show(type, count, text, std::move(onConfirm));
    else SushiLinks::DefaultShow(type, std::move(onConfirm));
}

std::optional<int64_t> GuardSushiRewards::ParseCount(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        eng::Log::Warn(kTag, "reward count \"" + std::string(text) + "\" is not a number");
        return std::nullopt;
    }
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            eng::Log::Warn(kTag, "reward count \"" + std::string(text) + "\" is not a number");
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}
