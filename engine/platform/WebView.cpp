#include "engine/platform/WebView.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "WebView";

std::string Dump(const nlohmann::ordered_json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::string HttpsOrigin(std::string_view url) {
    if (url.substr(0, 8) != "https://") return {};
    const size_t end = url.find_first_of("/?#", 8);
    std::string_view host = url.substr(8, end == std::string_view::npos ? std::string_view::npos : end - 8);
    if (host.empty() || host.find('@') != std::string_view::npos) return {};
    for (char c : host)
        if (static_cast<unsigned char>(c) <= 0x20) return {};
    std::string origin = "https://";
    for (char c : host) origin += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (origin.size() > 4 && origin.compare(origin.size() - 4, 4, ":443") == 0) origin.resize(origin.size() - 4);
    return origin;
}

std::optional<WebEvent> WebFrames::Decode(std::string_view line, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<WebEvent> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (line.size() > kMaxFrameBytes) return fail("frame over 64 KiB");
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("frame is not a JSON object");
    auto ev = j.find("ev");
    if (ev == j.end() || !ev->is_string()) return fail("frame without \"ev\"");
    const std::string& kind = ev->get_ref<const std::string&>();
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    WebEvent e;
    if (kind == "message") {
        e.kind = WebEvent::Kind::Message;
        auto origin = text("origin");
        auto name = text("name");
        auto top = j.find("top");
        if (!origin || !name || top == j.end() || !top->is_boolean()) return fail("message without origin, top or name");
        e.message.origin = *origin;
        e.message.topFrame = top->get<bool>();
        e.message.name = *name;
        if (auto args = j.find("args"); args != j.end()) {
            if (!args->is_object()) return fail("message args are not an object");
            for (auto it = args->begin(); it != args->end(); ++it) {
                if (!it->is_string()) return fail("message argument that is not a text");
                e.message.args[it.key()] = it->get<std::string>();
            }
        }
    } else if (kind == "finished") {
        e.kind = WebEvent::Kind::Finished;
        e.url = text("url").value_or("");
    } else if (kind == "error") {
        e.kind = WebEvent::Kind::Error;
        e.code = text("code").value_or("");
        e.text = text("text").value_or("");
    } else if (kind == "result") {
        e.kind = WebEvent::Kind::Result;
        auto id = j.find("id");
        if (id == j.end() || !id->is_number_integer()) return fail("result without id");
        e.id = id->get<int64_t>();
        e.code = text("code").value_or("");
        e.text = text("data").value_or("");
    } else if (kind == "back") {
        e.kind = WebEvent::Kind::Back;
    } else {
        return fail("unknown frame kind");
    }
    return e;
}

std::string WebFrames::Load(std::string_view url, bool cache) {
    return Dump(nlohmann::ordered_json{{"op", "load"}, {"url", std::string(url)}, {"cache", cache}});
}
std::string WebFrames::Frame(int x, int y, int w, int h) {
    return Dump(nlohmann::ordered_json{{"op", "frame"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}});
}
std::string WebFrames::Show() { return R"({"op":"show"})"; }
std::string WebFrames::Hide() { return R"({"op":"hide"})"; }
std::string WebFrames::Eval(int64_t id, std::string_view script) {
    return Dump(nlohmann::ordered_json{{"op", "eval"}, {"id", id}, {"script", std::string(script)}});
}
std::string WebFrames::Close() { return R"({"op":"close"})"; }

void DeliverWebFrame(IWebView& view, std::string_view line, std::map<int64_t, IWebView::ResultHandler>& pending) {
    std::string why;
    std::optional<WebEvent> decoded = WebFrames::Decode(line, &why);
    if (!decoded) {
        Log::Warn(kTag, "dropped a frame from the page: " + why);
        return;
    }
    const WebEvent& e = *decoded;
    switch (e.kind) {
        case WebEvent::Kind::Message:
            if (view.onMessage) view.onMessage(e.message);
            break;
        case WebEvent::Kind::Finished:
            if (view.onPageFinished) view.onPageFinished(e.url);
            break;
        case WebEvent::Kind::Error:
            if (view.onLoadError) view.onLoadError(e.code, e.text);
            break;
        case WebEvent::Kind::Result: {
            auto it = pending.find(e.id);
            if (it == pending.end()) break;
            IWebView::ResultHandler done = std::move(it->second);
            pending.erase(it);
            if (done) done(e.code, e.text);
            break;
        }
        case WebEvent::Kind::Back:
            if (view.onBack) view.onBack();
            break;
    }
}

// ------------------------------------------------------------------------------------------ stand-in

void StandInWebView::Send(std::string frame) {
    if (!alive_) return;
    sent.push_back(frame);
    if (page) page(*this, sent.back());
}

void StandInWebView::Load(std::string_view u, bool useCache) {
    url = std::string(u);
    Send(WebFrames::Load(u, useCache));
}
void StandInWebView::SetFrame(int x, int y, int w, int h) { Send(WebFrames::Frame(x, y, w, h)); }
void StandInWebView::Show() {
    shown = true;
    Send(WebFrames::Show());
}
void StandInWebView::Hide() {
    shown = false;
    Send(WebFrames::Hide());
}
void StandInWebView::Close() {
    Send(WebFrames::Close());
    alive_ = false;
    pending_.clear();
}

void StandInWebView::EvaluateJavaScript(std::string_view script, ResultHandler done) {
    if (!alive_) return;
    const int64_t id = nextId_++;
    scripts.emplace_back(script);
    pending_[id] = std::move(done);
    const bool scripted = static_cast<bool>(page);
    Send(WebFrames::Eval(id, script));
    // Without a scripted page every script completes as run.
    if (!scripted) inbox_.push_back(nlohmann::json({{"ev", "result"}, {"id", id}, {"code", "0"}, {"data", ""}}).dump());
}

void StandInWebView::Feed(std::string line) { inbox_.push_back(std::move(line)); }

void StandInWebView::Poll() {
    if (inbox_.empty()) return;
    std::vector<std::string> batch;
    batch.swap(inbox_);  // frames fed by the handlers wait for the next poll
    for (const std::string& line : batch) {
        if (!alive_) return;
        DeliverWebFrame(*this, line, pending_);
    }
}

std::unique_ptr<IWebView> StandInWebViewFactory::Create() {
    auto v = std::make_unique<StandInWebView>();
    v->page = page;
    v->onGone = [this](StandInWebView* gone) { std::erase(live, gone); };
    live.push_back(v.get());
    return v;
}

StandInWebViewFactory::~StandInWebViewFactory() {
    for (StandInWebView* v : live) v->onGone = nullptr;
}

namespace {
std::unique_ptr<IWebViewFactory>& Slot() {
    static std::unique_ptr<IWebViewFactory> f = std::make_unique<StandInWebViewFactory>();
    return f;
}
}  // namespace

IWebViewFactory& WebViews() { return *Slot(); }
void SetWebViews(std::unique_ptr<IWebViewFactory> factory) {
    Slot() = factory ? std::move(factory) : std::make_unique<StandInWebViewFactory>();
}

}  // namespace eng
