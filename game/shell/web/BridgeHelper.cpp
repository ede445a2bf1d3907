/*
 * Gathers the country code, the token and the saved campaign flag, which may arrive in any order.
 * Each arrival calls requestRedeem, which returns early until all three are there and then fills
 * lastRedeemInfo and raises redeemRequested. The redeem entrance follows the campaign flag, at
 * Start and again when showRedeemEntrance sets it.
 */
#include "game/shell/web/BridgeHelper.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "game/core/PersistenDataHelper.h"
#include "game/services/DebugHelper.h"
#include "game/shell/web/WebLinks.h"

namespace {
constexpr const char* kTag = "BridgeHelper";

// Accepts 1 to 8 ASCII letters or hyphens: "US" and "zh-CN" pass, while an empty string, "U1" and
// "en_US" do not.
bool IsCountryCode(const std::string& c) {
    if (c.empty() || c.size() > 8) return false;
    for (char ch : c)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '-')) return false;
    return true;
}
}  // namespace

bool BridgeHelper::IsCampaignUser() { return PersistenDataHelper::ReadBool(KEY_NON_ORGANIC_CAMPAINUSER, false); }
bool BridgeHelper::IsRedeemPageOn() { return PersistenDataHelper::ReadBool(kshouldShowRedeemH5, false); }

void BridgeHelper::Awake() {
    if (!instance) instance = this;
}

void BridgeHelper::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void BridgeHelper::Start() {
    if (eng::Node* e = RedeemEntrance.Get()) e->SetActive(IsCampaignUser());
}

void BridgeHelper::DidReceiveLocationData(const std::string& lcode) {
    // A rejected code leaves the earlier locationCode in place and triggers no request.
    if (!IsCountryCode(lcode)) {
        eng::Log::Warn(kTag, "ignored a country code that is not one");
        return;
    }
    locationCode = lcode;
    requestRedeem();
}

void BridgeHelper::loadTokenSuccess(const std::string& newToken) {
    token = newToken;
    if (loadAuthorTokenSucces) loadAuthorTokenSucces(newToken);
    requestRedeem();
}

void BridgeHelper::showRedeemEntrance() {
    PersistenDataHelper::SetInt(KEY_NON_ORGANIC_CAMPAINUSER, 1);
    if (eng::Node* e = RedeemEntrance.Get()) e->SetActive(true);
    requestRedeem();
}

void BridgeHelper::requestRedeem() {
    // Once the redeem page is on nothing more is requested. Until then, each later call with all
    // the values present fills the record again with the current balance.
    if (IsRedeemPageOn() || locationCode.empty() || !IsCampaignUser() || token.empty()) return;
    RedeemInfoRequest r;
    r.country = locationCode;
    r.device_id = NativeSample::Instance().getNativeDeviceID().value_or("");
    // Without a cash ledger the balance stays 0 and is written as "0.0"; a balance of 12.34
    // becomes "12.3".
    float cash = 0;
    if (std::optional<float> c = WebLinks::Current().CashBalance()) cash = *c;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(cash));
    r.cash_balance = buf;
    lastRedeemInfo = r;
    redeemRequested = true;
    eng::Log::Info(kTag, "=== === === request redeeem info");
}
