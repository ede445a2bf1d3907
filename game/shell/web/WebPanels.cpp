/*
 * Shows plain web pages below a top margin, in two panels that work alike but keep their own view
 * and close flag. OpenURL gets a loaded and visible view from OpenPlain, and Update polls it. The
 * back key and the back button both just raise the flag; Update then hides the panel and frees the
 * view.
 */
#include "game/shell/web/WebPanels.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace {

std::unique_ptr<eng::IWebView> OpenPlain(eng::Engine& engine, const std::string& url, float topMargin, bool& closeFlag) {
    if (eng::HttpsOrigin(url).empty() && url.rfind("http://", 0) != 0) {
        eng::Log::Warn("WebView", "not a web address; nothing opened");
        return nullptr;
    }
    auto v = eng::WebViews().Create();
    const eng::Vec2 s = engine.screenSize();
    // The margin is a fraction of the screen's height: 0.125 of 1280 puts the top at 160 and
    // leaves 1120 for the page.
    const int top = static_cast<int>(topMargin * s.y);
    v->SetFrame(0, top, static_cast<int>(s.x), static_cast<int>(s.y) - top);
    // The view keeps a bare pointer to its owner's flag, so it must not outlive that component;
    // OnDestroy frees the view for this reason.
    bool* flag = &closeFlag;
    v->onBack = [flag] { *flag = true; };
    v->Load(url, true);
    v->Show();
    return v;
}

}  // namespace

void WebView::Awake() {
    if (!Instance) Instance = this;
}
void WebView::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    webView_.reset();
}

bool WebView::OpenURL(const std::string& url, const std::string& title) {
    // The previous view is freed before the next one is made, so the panel does not hold two at
    // once.
    webView_.reset();
    webView_ = OpenPlain(engine(), url, kTopMargin, closeRequested_);
    if (!webView_) return false;
    if (eng::Node* p = panel.Get()) p->SetActive(true);
    if (eng::Text* t = TitleText.Get()) t->SetText(title);
    return true;
}

void WebView::OnClickBackBtn() { closeRequested_ = true; }

void WebView::Update(float) {
    // Polling can raise the flag through onBack, and the test below then closes the page in the
    // same Update.
    if (webView_ && !closeRequested_) webView_->Poll();
    if (closeRequested_) {
        closeRequested_ = false;
        if (eng::Node* p = panel.Get()) p->SetActive(false);
        webView_.reset();
    }
}

void PolicyWebView::Awake() {
    if (!Instance) Instance = this;
}
void PolicyWebView::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    webView_.reset();
}

bool PolicyWebView::OpenURL(const std::string& url) {
    webView_.reset();
    // A refused address gives null, and the panel node is then not activated.
    webView_ = OpenPlain(engine(), url, kTopMargin, closeRequested_);
    if (!webView_) return false;
    if (eng::Node* p = policyWebView.Get()) p->SetActive(true);
    return true;
}

void PolicyWebView::OnClickBackBtn() { closeRequested_ = true; }

void PolicyWebView::Update(float) {
    if (webView_ && !closeRequested_) webView_->Poll();
    // The view is freed here and not in onBack, which runs while the view is still in use.
    if (closeRequested_) {
        closeRequested_ = false;
        if (eng::Node* p = policyWebView.Get()) p->SetActive(false);
        webView_.reset();
    }
}
