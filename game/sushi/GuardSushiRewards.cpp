#include "game/sushi/GuardSushiRewards.h"

#include "engine/base/Log.h"
#include "game/data/ItemManager.h"
#include "game/sushi/SushiLinks.h"

namespace {
constexpr const char* kTag = "GuardSushi";
}

bool GuardSushiRewards::CanBePaid(int32_t type) {
    if (type < 1 || type > GameStaticResource::kItemCount) return false;
    const SushiLinks& links = SushiLinks::Current();
    return links.canPay ? links.canPay(type) : true;
}

void GuardSushiRewards::PayNow(int32_t type, int64_t count) {
    if (count <= 0 || !CanBePaid(type)) {
        eng::Log::Warn(kTag, "nothing to pay for item " + std::to_string(type) + " x" + std::to_string(count));
        return;
    }
    const SushiLinks& links = SushiLinks::Current();
    if (!links.pay) {
        eng::Log::Error(kTag, "no reward payer; item " + std::to_string(type) + " not paid");
        return;
    }
    links.pay(type, count);
}

void GuardSushiRewards::ShowPrize(int32_t type, int64_t count, const std::string& text,
                                  std::function<void()> onConfirm) {
    const SushiLinks& links = SushiLinks::Current();
    if (links.show && CanBePaid(type) && count > 0) {
        links.show(type, count, text, std::move(onConfirm));
        return;
    }
    eng::Log::Error(kTag, "no reward dialog for item " + std::to_string(type) + "; leaving without it");
    if (onConfirm) onConfirm();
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
