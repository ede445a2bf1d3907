#pragma once
// Plain pages without a bridge under a title bar: WebView (with a title) and PolicyWebView (the policy
// pages). The back button, the window's close box or Escape closes them.
#include <memory>
#include <string>

#include "engine/platform/WebView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
}

class WebView : public eng::Component {
public:
    static inline WebView* Instance = nullptr;
    static constexpr float kTopMargin = 0.097222224f;  // of the screen height: the title bar

    eng::Handle<eng::Node> panel;
    eng::Handle<eng::Text> TitleText;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    bool OpenURL(const std::string& url, const std::string& title);
    void OnClickBackBtn();
    eng::IWebView* webView() const { return webView_.get(); }

private:
    std::unique_ptr<eng::IWebView> webView_;
    bool closeRequested_ = false;
};

class PolicyWebView : public eng::Component {
public:
    static inline PolicyWebView* Instance = nullptr;
    static constexpr float kTopMargin = 0.06944445f;

    eng::Handle<eng::Node> policyWebView;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    bool OpenURL(const std::string& url);
    void OnClickBackBtn();
    eng::IWebView* webView() const { return webView_.get(); }

private:
    std::unique_ptr<eng::IWebView> webView_;
    bool closeRequested_ = false;
};
