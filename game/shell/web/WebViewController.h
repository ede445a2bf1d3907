#pragma once
// Hosts the full-screen bridge pages (phone lottery, sign-in, redeem) and answers their messages:
// close, loading, toast, showRewardAd, event_record, getUserInfo, wheel_prize, updateAccount, setWebData,
// getWebData. Several pages may be open at once; the last one opened is `uniWeb`.
//
// Only https addresses open. A message counts only from a page's top frame on the origin of one of our
// page settings; a message with a missing or malformed argument is dropped with one log line. Replies
// are built from JSON-encoded values and a checked callback name, so a page cannot make the game run
// script of its choosing. A page that failed to load gets a close button. Prizes are capped
// (BridgeRules), so a page's fault cannot break the economy.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/WebView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class WebViewController : public eng::Component {
public:
    static inline WebViewController* controller = nullptr;
    static constexpr const char* kNodeName = "WebViewController";

    struct OpenView {
        int64_t serial = 0;
        std::unique_ptr<eng::IWebView> view;
        eng::Handle<eng::Node> frame;  // the game's stand-in drawing of the page area
        std::string url;
        bool loaded = false;
        bool failed = false;
        bool closing = false;
        int32_t prizesPaid = 0;  // this opening's, held to BridgeRules::kMaxPrizesPerOpening
    };

    eng::IWebView* uniWeb = nullptr;
    std::string source;
    bool rewardVideoOnScreen = false;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // False (nothing opened) for an empty or non-https address.
    bool openWebView(const std::string& url, const std::string& sou);
    void hideWebView();

    static std::string SerializeDictionaryToJsonString(const std::map<std::string, std::string>& dict);
    // None for text that is not a JSON object of texts; an empty map for an empty text.
    static std::optional<std::map<std::string, std::string>> DeserializeStringToDictionary(const std::string& json);

    // The user information the page asks for with "getUserInfo".
    static std::string UserInfoJson();

    size_t OpenCount() const;
    const std::vector<std::unique_ptr<OpenView>>& Views() const { return views_; }
    // The view the message came from (for tests that play a page).
    void HandleMessage(OpenView& v, const eng::WebMessage& m);

private:
    void Close(OpenView& v);
    OpenView* Find(int64_t serial);
    void RunScript(OpenView& v, const std::string& script, const std::string& logged);
    void ReplyReward(int64_t serial, bool ok);
    void MarkFailed(OpenView& v);
    eng::Node* BuildFrame(const std::string& url);

    std::vector<std::unique_ptr<OpenView>> views_;
    int64_t nextSerial_ = 1;
};
