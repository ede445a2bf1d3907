#include "game/rewards/RewardVideo.h"

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "game/services/ServicesLinks.h"
#include "game/services/VelaAdManager.h"

namespace {
constexpr const char* kTag = "RewardVideo";

struct Request {
    eng::Handle<eng::Button> button;
    RewardVideo::Callbacks cb;
    bool paid = false;
    bool ended = false;

    void End() {
        if (ended) return;
        ended = true;
        if (eng::Button* b = button.Get()) b->SetInteractable(true);
    }
};
}  // namespace

bool RewardVideo::Request(eng::Handle<eng::Button> button, Callbacks callbacks) {
    VelaAdManager* ads = VelaAdManager::Instance;
    if (ads && ads->isShowingReward) {
        eng::Log::Info(kTag, "a video is on screen; the tap is ignored");
        return false;
    }
    auto req = std::make_shared<::Request>();
    req->button = button;
    req->cb = std::move(callbacks);
    if (eng::Button* b = button.Get()) b->SetInteractable(false);

    if (!ads) {
        eng::Log::Warn(kTag, "no ad manager");
        req->End();
        ServicesLinks::Current().VideoNotReady();
        if (req->cb.onFailed) req->cb.onFailed();
        return true;
    }
    ads->ShowRewardedAD([](const std::string&) {}, [](const std::string&) {},
                        [req](const std::string&) {
                            req->End();
                            if (req->cb.onClosed) req->cb.onClosed();
                        },
                        [req](const std::string&, const AdReward&) {
                            if (req->paid) return;
                            req->paid = true;
                            if (req->cb.onReward) req->cb.onReward();
                        },
                        [req](const std::string&, int32_t code) {
                            eng::Log::Info(kTag, "no video: code " + std::to_string(code));
                            req->End();
                            if (req->cb.onFailed) req->cb.onFailed();
                        },
                        true);
    return true;
}
