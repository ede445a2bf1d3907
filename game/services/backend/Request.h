#pragma once
// Start-up requests of the main scene: "/config" (the remote switches) and "/mainpage" (the player's
// backend identity). Each is sent until a reply with a backend envelope arrives; a failed try is repeated
// after a pause that starts at 3 seconds and doubles up to 60. A reply with a non-zero "ret" ends the
// repetition without storing anything. While no backend address is set nothing is sent (HttpManager says
// so once).
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

struct EventArgs;

class Request : public eng::Component {
public:
    static constexpr int64_t kFirstRetrySeconds = 3;
    static constexpr int64_t kMaxRetrySeconds = 60;
    // A longer uid or token in a "/mainpage" reply is not an identity: it is refused like a missing one.
    static constexpr size_t kMaxIdentityBytes = 256;

    eng::Handle<eng::Node> thePhone;  // the phone-lottery entrance, shown when "openAd" is on
    bool NeedRequestMainPage = true;
    bool NeedRequestConfig = true;
    int64_t lastRequestTimeStamp = 0;  // whole seconds
    int64_t lastRequestConfig = 0;
    int64_t mainPageWait = kFirstRetrySeconds;  // seconds before the next try may leave
    int64_t configWait = kFirstRetrySeconds;
    int32_t mainPageTries = 0;
    int32_t configTries = 0;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void GetConfig();
    void SendMainPage();

    static int64_t Now();

private:
    void OnMainPage(void* sender, EventArgs* args);
    void OnConfig(void* sender, EventArgs* args);
    bool subscribed_ = false;
};
