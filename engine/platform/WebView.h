#pragma once
// A web page shown over the game, with a script bridge. The game and the view talk in frames: one JSON
// object per line, at most kMaxFrameBytes long.
//
//   game -> view   {"op":"load","url":U,"cache":B}  {"op":"frame","x":X,"y":Y,"w":W,"h":H}  {"op":"show"}
//                  {"op":"hide"}  {"op":"eval","id":N,"script":S}  {"op":"close"}
//   view -> game   {"ev":"message","origin":O,"top":B,"name":M,"args":{K:V,...}}   (a page's bridge message)
//                  {"ev":"finished","url":U}  {"ev":"error","code":C,"text":T}
//                  {"ev":"result","id":N,"code":"0","data":D}                        (a script's completion)
//                  {"ev":"back"}                                  (the window's close box or Escape)
//
// The desktop window version is a helper program with a window per view, spoken to over a socketpair
// (HelperWebView.h); the headless stand-in keeps the frames in memory and lets a test (or the runner's
// "page send") play the page. A frame that is not a JSON object of the right shape, or is too long, is dropped with one log line.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct WebMessage {
    std::string origin;  // scheme://host[:port] of the frame that sent it
    bool topFrame = false;
    std::string name;
    std::map<std::string, std::string> args;  // text values only
};

struct WebEvent {
    enum class Kind { Message, Finished, Error, Result, Back } kind = Kind::Message;
    WebMessage message;
    std::string url;     // Finished
    std::string text;    // Error: the reason; Result: the data
    std::string code;    // Error, Result
    int64_t id = 0;      // Result
};

class WebFrames {
public:
    static constexpr size_t kMaxFrameBytes = 64 * 1024;
    // One frame from the view; none (and the reason) for anything malformed.
    static std::optional<WebEvent> Decode(std::string_view line, std::string* why = nullptr);
    static std::string Load(std::string_view url, bool cache);
    static std::string Frame(int x, int y, int w, int h);
    static std::string Show();
    static std::string Hide();
    static std::string Eval(int64_t id, std::string_view script);
    static std::string Close();
};

// "https://host:port" of an https address; empty for anything else.
std::string HttpsOrigin(std::string_view url);

class IWebView {
public:
    using ResultHandler = std::function<void(const std::string& code, const std::string& data)>;
    virtual ~IWebView() = default;
    virtual void Load(std::string_view url, bool useCache) = 0;
    virtual void SetFrame(int x, int y, int w, int h) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Runs one line of script in the page; the handler gets the page's completion (code "0": done).
    virtual void EvaluateJavaScript(std::string_view script, ResultHandler done) = 0;
    // Delivers what the view sent since the last call. Never blocks.
    virtual void Poll() = 0;
    virtual bool Alive() const = 0;

    std::function<void(const WebMessage&)> onMessage;
    std::function<void(const std::string& url)> onPageFinished;
    std::function<void(const std::string& code, const std::string& text)> onLoadError;
    std::function<void()> onBack;
};

// Decodes one frame line from the page and hands it to the view's handlers (a script's result to its
// handler in `pending`); a malformed frame is dropped with one log line.
void DeliverWebFrame(IWebView& view, std::string_view line, std::map<int64_t, IWebView::ResultHandler>& pending);

// The headless stand-in: frames the game sends are kept in `sent`; Feed() hands the game a frame as if the
// page had sent it (it is decoded like a real one). `page`, when set, answers frames as they are sent
// (a scripted page); without it scripts complete with code "0" and no data on the next poll.
class StandInWebView final : public IWebView {
public:
    ~StandInWebView() override {
        if (onGone) onGone(this);
    }
    void Load(std::string_view url, bool useCache) override;
    void SetFrame(int x, int y, int w, int h) override;
    void Show() override;
    void Hide() override;
    void EvaluateJavaScript(std::string_view script, ResultHandler done) override;
    void Poll() override;
    bool Alive() const override { return alive_; }
    void Close();

    void Feed(std::string line);
    std::vector<std::string> sent;           // frames, in order
    std::vector<std::string> scripts;        // scripts run in the page, in order
    std::string url;
    bool shown = false;
    std::function<void(StandInWebView& view, const std::string& frame)> page;
    std::function<void(StandInWebView*)> onGone;

private:
    void Send(std::string frame);
    std::vector<std::string> inbox_;
    std::map<int64_t, ResultHandler> pending_;
    int64_t nextId_ = 1;
    bool alive_ = true;
};

class IWebViewFactory {
public:
    virtual ~IWebViewFactory() = default;
    virtual std::unique_ptr<IWebView> Create() = 0;
};

// Makes stand-ins and remembers the last one, so tests and the runner can play its page.
class StandInWebViewFactory final : public IWebViewFactory {
public:
    std::unique_ptr<IWebView> Create() override;
    ~StandInWebViewFactory() override;
    // The newest view still in existence (views belong to whoever opened them).
    StandInWebView* Last() const { return live.empty() ? nullptr : live.back(); }
    std::vector<StandInWebView*> live;
    std::function<void(StandInWebView& view, const std::string& frame)> page;  // given to each new view
};

IWebViewFactory& WebViews();
void SetWebViews(std::unique_ptr<IWebViewFactory> factory);

}  // namespace eng
