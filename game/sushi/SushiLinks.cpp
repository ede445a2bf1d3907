/*
 * Passes each payment or prize display to the installed handler, or to a fallback that logs an
 * error when none is set.
 */
#include "game/sushi/SushiLinks.h"

#include "engine/base/Log.h"

void SushiLinks::Pay(int32_t type, int64_t count) const {
    if (pay) pay(type, count);
    else DefaultPay(type, count);
}

void SushiLinks::Show(int32_t type, int64_t count, const std::string& text, std::function<void()> onConfirm) const {
    if (show) show(type, count, text, std::move(onConfirm));
    else DefaultShow(type, std::move(onConfirm));
}

void SushiLinks::DefaultPay(int32_t type, int64_t) {
    eng::Log::Error("GuardSushi", "no reward payer; item " + std::to_string(type) + " not paid");
}

void SushiLinks::DefaultShow(int32_t type, std::function<void()> onConfirm) {
    eng::Log::Error("GuardSushi", "no reward dialog for item " + std::to_string(type) + "; leaving without it");
    // Runs the confirm at once, so a caller waiting for it goes on although nothing was displayed.
    if (onConfirm) onConfirm();
}

SushiLinks& SushiLinks::Current() {
    static SushiLinks links;
    return links;
}
