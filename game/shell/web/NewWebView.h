#pragma once
// The promotion page (its address is the "promotion_url" setting). Its bridge knows three messages:
// "close", "request_ad" (a reward video, answered with RewardResult(1) or RewardResult(-1)) and
// "request_sign" (the page's own arguments plus the player's identity, encrypted, answered with
// SignResult('...')). At most one promotion view is open; the back key closes it.
#include <memory>
#include <string>

#include "engine/platform/WebView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class NewWebView : public eng::Component {
public:
    eng::Handle<eng::Node> pannel;      // holds the open view; empty when closed
    eng::Handle<eng::Node> viewParent;  // where the view's node goes

    void OpenURL();
    void CloseTheView();
    void Update(float dt) override;
    void OnDestroy() override;
    bool IsOpen() const { return view_ != nullptr; }
    eng::IWebView* view() const { return view_.get(); }

    void HandleMessage(const eng::WebMessage& m);
    void NotifySignJS(const std::string& result);

private:
    bool RunScript(const std::string& script);
    std::unique_ptr<eng::IWebView> view_;
    bool closeRequested_ = false;
};
