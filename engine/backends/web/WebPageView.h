#pragma once
// Web pages in the browser: each view is an <iframe> over the game's canvas, placed at the view's frame
// (canvas pixels, turned into CSS pixels of the canvas box). The page talks to the game with
//     window.top.postMessage({finmerry: "name", args: {key: "text", ...}}, "*")
// and the game hears it with the origin and source the browser gave the message event, so a page cannot
// claim another origin, and a frame inside the page is told apart from the page itself. Scripts the game
// runs in the page go to the page as {finmerryEval: id, script: S} (posted to the page's own origin only);
// the page's script answers {finmerryResult: id, data: D}. A page that does not load within
// kLoadTimeoutMs, or whose frame fails to load, opens in a new tab instead (on the next touch when the
// browser blocks a tab opened without one) and the view reports the error.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/WebView.h"

namespace eng {

class IframeWebView final : public IWebView {
public:
    static constexpr int kLoadTimeoutMs = 10000;
    explicit IframeWebView(std::string canvas);
    ~IframeWebView() override;

    void Load(std::string_view url, bool useCache) override;
    void SetFrame(int x, int y, int w, int h) override;
    void Show() override;
    void Hide() override;
    void EvaluateJavaScript(std::string_view script, ResultHandler done) override;
    void Poll() override;
    bool Alive() const override { return id_ > 0; }

private:
    std::string canvas_;
    int id_ = 0;
    std::shared_ptr<bool> gone_ = std::make_shared<bool>(false);
    std::map<int64_t, ResultHandler> pending_;
    int64_t nextId_ = 1;
};

class IframeWebViewFactory final : public IWebViewFactory {
public:
    explicit IframeWebViewFactory(std::string canvas) : canvas_(std::move(canvas)) {}
    std::unique_ptr<IWebView> Create() override { return std::make_unique<IframeWebView>(canvas_); }

private:
    std::string canvas_;
};

}  // namespace eng
