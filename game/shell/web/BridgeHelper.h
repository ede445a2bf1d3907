#pragma once
// What the platform side tells the game about the player: the country code, the SDK's token and whether
// the player came from a paid campaign (which shows the redeem entrance). Nothing in the game calls the
// entry points; the platform (and the runner's "platform" verb) does.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

struct RedeemInfoRequest {
    std::string country;
    std::string device_id;
    std::string cash_balance;
};

class BridgeHelper : public eng::Component {
public:
    static inline BridgeHelper* instance = nullptr;
    static constexpr const char* KEY_NON_ORGANIC_CAMPAINUSER = "KEY_NON_ORGANIC_CAMPAINUSER";
    static constexpr const char* kshouldShowRedeemH5 = "kshouldShowRedeemH5";

    std::function<void(const std::string& token)> loadAuthorTokenSucces;
    eng::Handle<eng::Node> RedeemEntrance;
    std::string locationCode;
    std::string token;  // never logged
    bool redeemRequested = false;
    RedeemInfoRequest lastRedeemInfo;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void DidReceiveLocationData(const std::string& lcode);
    void loadTokenSuccess(const std::string& newToken);
    void showRedeemEntrance();
    void HandlePush() {}
    void requestRedeem();

    static bool IsCampaignUser();
    static bool IsRedeemPageOn();
};
