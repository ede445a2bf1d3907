#pragma once
// The desktop web view: each view is its own helper program ("finmerry-webview", a window with one page),
// started without a shell and spoken to in WebFrames over a socketpair (the helper's descriptor 3).
// Frames go out without blocking; what the helper sends is read and delivered by Poll(). When the helper
// dies the view is no longer Alive(). The helper loads https addresses only, and so does this side.
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/WebView.h"

namespace eng {

struct HelperWebViewOptions {
    std::string program;     // absolute path of the helper
    std::string dataDir;     // where the pages' cookies and cache live; empty: the helper's default
    std::string trustCert;   // a PEM certificate to accept for `trustHost` (loopback tests); empty: none
    std::string trustHost;
    // The game window's top-left corner on the screen: frames are given in window pixels, the page's
    // window is placed in screen coordinates. Unset: the window is at the screen's corner.
    std::function<std::pair<int, int>()> windowOrigin;
};

class HelperWebView final : public IWebView {
public:
    // Starts the helper; null (and the reason) when it cannot be started.
    static std::unique_ptr<HelperWebView> Start(const HelperWebViewOptions& options, std::string* why = nullptr);
    ~HelperWebView() override;

    void Load(std::string_view url, bool useCache) override;
    void SetFrame(int x, int y, int w, int h) override;
    void Show() override;
    void Hide() override;
    void EvaluateJavaScript(std::string_view script, ResultHandler done) override;
    void Poll() override;
    bool Alive() const override { return fd_ >= 0; }

    pid_t pid() const { return pid_; }

private:
    HelperWebView(int fd, pid_t pid, std::function<std::pair<int, int>()> origin)
        : fd_(fd), pid_(pid), origin_(std::move(origin)) {}
    void Send(const std::string& frame);
    void Flush();
    void Lost(const std::string& why);

    int fd_ = -1;
    pid_t pid_ = -1;
    std::string in_, out_;
    bool skipping_ = false;  // inside a line that was too long
    std::shared_ptr<bool> gone_ = std::make_shared<bool>(false);
    std::map<int64_t, ResultHandler> pending_;
    int64_t nextId_ = 1;
    std::function<std::pair<int, int>()> origin_;
};

// Makes helper views; when the helper cannot be started the view is a stand-in (and the log says why).
class HelperWebViewFactory final : public IWebViewFactory {
public:
    explicit HelperWebViewFactory(HelperWebViewOptions options) : options_(std::move(options)) {}
    std::unique_ptr<IWebView> Create() override;
    // Set by the windowed game once its window exists (and cleared before the window goes).
    void SetWindowOrigin(std::function<std::pair<int, int>()> origin) { options_.windowOrigin = std::move(origin); }

private:
    HelperWebViewOptions options_;
};

// The helper of an installed program (<prefix>/libexec/<product>/), else the one beside the running program
// (the build tree), if it is there and can be run; empty otherwise.
std::string FindWebViewHelper();

}  // namespace eng
