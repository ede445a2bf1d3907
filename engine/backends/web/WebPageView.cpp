#include "engine/backends/web/WebPageView.h"

#include <emscripten/emscripten.h>

#include <string_view>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "WebView";
// Frames a page may queue between two polls; past this the oldest are dropped (a page that floods).
constexpr int kMaxQueued = 256;

// One listener for every view: a message counts for the view whose iframe holds the sender, as from its
// top frame only when the sender is the iframe's own window.
EM_JS(int, PageCreate, (int maxQueued, int maxBytes), {
    if (!Module.fmPages) {
        Module.fmPages = {next: 1, views: {}};
        window.addEventListener('message', (e) => {
            for (const view of Object.values(Module.fmPages.views)) {
                const win = view.frame.contentWindow;
                if (!win || !e.source) continue;
                let w = e.source, inside = false;
                for (let i = 0; i < 16 && w; ++i) {
                    if (w === win) { inside = true; break; }
                    if (w === window || w.parent === w) break;
                    w = w.parent;
                }
                if (!inside) continue;
                const d = e.data;
                if (!d || typeof d !== 'object') return;
                let line;
                if (typeof d.finmerry === 'string') {
                    const out = {ev: 'message', origin: e.origin, top: e.source === win, name: d.finmerry};
                    if (d.args !== undefined) out.args = d.args;
                    try { line = JSON.stringify(out); } catch (err) { return; }
                } else if (typeof d.finmerryResult === 'number' && e.source === win) {
                    line = JSON.stringify({ev: 'result', id: d.finmerryResult, code: '0',
                                           data: typeof d.data === 'string' ? d.data : ''});
                } else {
                    return;
                }
                if (line.length > view.maxBytes) { view.dropped++; return; }
                view.inbox.push(line);
                if (view.inbox.length > view.maxQueued) { view.inbox.shift(); view.dropped++; }
                return;
            }
        });
    }
    const id = Module.fmPages.next++;
    const frame = document.createElement('iframe');
    frame.className = 'fm-page';
    frame.setAttribute('sandbox', 'allow-scripts allow-same-origin allow-forms allow-popups');
    frame.setAttribute('referrerpolicy', 'no-referrer');
    // The game's page is cross-origin isolated (for its threads); a page that does not say it may be
    // embedded there still loads, without its cookies.
    frame.setAttribute('credentialless', '');
    frame.style.cssText = 'position:fixed;border:0;margin:0;padding:0;z-index:10;background:#fff;display:none;';
    document.body.appendChild(frame);
    // The way back to the game on a phone (no Escape key, no window close box): a close button in the
    // frame's top right corner, over the page.
    const back = document.createElement('button');
    back.className = 'fm-page-close';
    back.textContent = '\u00d7';
    back.setAttribute('aria-label', 'Close');
    back.style.cssText = 'position:fixed;z-index:11;display:none;width:44px;height:44px;border:0;border-radius:22px;' +
                         'background:rgba(0,0,0,0.55);color:#fff;font:28px/44px sans-serif;padding:0;';
    back.onclick = () => { const v = Module.fmPages.views[id]; if (v) v.inbox.push('{"ev":"back"}'); };
    document.body.appendChild(back);
    Module.fmPages.views[id] = {frame: frame, back: back, inbox: [], dropped: 0, maxQueued: maxQueued, maxBytes: maxBytes,
                               url: '', origin: '', timer: 0};
    return id;
});

EM_JS(void, PageLoad, (int id, const char* url, int timeoutMs), {
    const view = Module.fmPages.views[id];
    if (!view) return;
    const address = UTF8ToString(url);
    view.url = address;
    try { view.origin = new URL(address).origin; } catch (e) { view.origin = ''; }
    const fail = (code, text) => {
        if (!Module.fmPages.views[id] || view.failed) return;
        view.failed = true;
        clearTimeout(view.timer);
        view.frame.style.display = 'none';
        view.back.style.display = 'none';
        // A browser lets a page open a tab only just after a touch: a blocked one opens on the next touch.
        const open = () => {
            const tab = window.open(address, '_blank');
            if (tab) try { tab.opener = null; } catch (e) {}
            return tab !== null;
        };
        if (!open()) window.addEventListener('pointerup', open, {capture: true, once: true});
        view.inbox.push(JSON.stringify({ev: 'error', code: code, text: text}));
    };
    view.failed = false;
    clearTimeout(view.timer);
    view.timer = setTimeout(() => fail('timeout', 'the page did not load in the game; opened in a new tab'), timeoutMs);
    view.frame.onload = () => {
        if (view.failed) return;
        clearTimeout(view.timer);
        // A page of our own origin can be looked at: an error page in its place means it was refused.
        let href = null;
        try { href = view.frame.contentWindow.location.href; } catch (e) { href = null; }
        if (href !== null && (href === 'about:blank' || href.startsWith('chrome-error:'))) {
            fail('refused', 'the page cannot be shown in the game; opened in a new tab');
            return;
        }
        view.inbox.push(JSON.stringify({ev: 'finished', url: address}));
    };
    view.frame.onerror = () => fail('load', 'the page failed to load; opened in a new tab');
    view.frame.src = address;
});

EM_JS(void, PageFrame, (int id, const char* canvas, int x, int y, int w, int h), {
    const view = Module.fmPages.views[id];
    const element = document.querySelector(UTF8ToString(canvas));
    if (!view || !element) return;
    const box = element.getBoundingClientRect();
    const sx = element.width > 0 ? box.width / element.width : 1, sy = element.height > 0 ? box.height / element.height : 1;
    view.frame.style.left = (box.left + x * sx) + 'px';
    view.frame.style.top = (box.top + y * sy) + 'px';
    view.frame.style.width = Math.max(0, w * sx) + 'px';
    view.frame.style.height = Math.max(0, h * sy) + 'px';
    view.back.style.left = (box.left + (x + w) * sx - 52) + 'px';
    view.back.style.top = (box.top + y * sy + 8) + 'px';
});

EM_JS(void, PageShow, (int id, int on), {
    const view = Module.fmPages.views[id];
    if (!view) return;
    view.frame.style.display = on && !view.failed ? 'block' : 'none';
    view.back.style.display = view.frame.style.display;
});

EM_JS(void, PageEval, (int id, double serial, const char* script), {
    const view = Module.fmPages.views[id];
    if (!view || !view.origin || view.origin === 'null' || !view.frame.contentWindow) return;
    // Only to the page that was loaded: a page that went elsewhere does not get the game's scripts.
    view.frame.contentWindow.postMessage({finmerryEval: serial, script: UTF8ToString(script)}, view.origin);
});

// What the page sent since the last take: its length in bytes first, then the lines into the game's buffer.
EM_JS(int, PageWaiting, (int id), {
    const view = Module.fmPages.views[id];
    if (!view || (view.inbox.length == 0 && view.dropped == 0)) return 0;
    let text = view.inbox.join('\n');
    if (view.dropped) text = 'dropped ' + view.dropped + '\n' + text;
    view.inbox = [];
    view.dropped = 0;
    view.taken = text;
    return lengthBytesUTF8(text);
});

EM_JS(void, PageTake, (int id, char* out, int size), {
    const view = Module.fmPages.views[id];
    if (!view) return;
    stringToUTF8(view.taken || '', out, size);
    view.taken = '';
});

EM_JS(void, PageClose, (int id), {
    const view = Module.fmPages && Module.fmPages.views[id];
    if (!view) return;
    clearTimeout(view.timer);
    view.frame.onload = null;
    view.frame.remove();
    view.back.remove();
    delete Module.fmPages.views[id];
});

}  // namespace

IframeWebView::IframeWebView(std::string canvas) : canvas_(std::move(canvas)) {
    id_ = PageCreate(kMaxQueued, int(WebFrames::kMaxFrameBytes));
}

IframeWebView::~IframeWebView() {
    *gone_ = true;
    if (id_ > 0) PageClose(id_);
}

void IframeWebView::Load(std::string_view url, bool) {
    const std::string text(url);
    if (HttpsOrigin(text).empty() && text.rfind("http://", 0) != 0) {
        Log::Warn(kTag, "refused to load an address that is not http or https");
        if (onLoadError) onLoadError("refused", "not a web address");
        return;
    }
    PageLoad(id_, text.c_str(), kLoadTimeoutMs);
}

void IframeWebView::SetFrame(int x, int y, int w, int h) { PageFrame(id_, canvas_.c_str(), x, y, w, h); }
void IframeWebView::Show() { PageShow(id_, 1); }
void IframeWebView::Hide() { PageShow(id_, 0); }

void IframeWebView::EvaluateJavaScript(std::string_view script, ResultHandler done) {
    const int64_t serial = nextId_++;
    pending_[serial] = std::move(done);
    PageEval(id_, double(serial), std::string(script).c_str());
}

void IframeWebView::Poll() {
    const int bytes = PageWaiting(id_);
    if (bytes <= 0) return;
    std::string lines(size_t(bytes) + 1, '\0');
    PageTake(id_, lines.data(), bytes + 1);
    lines.resize(size_t(bytes));
    const std::shared_ptr<bool> gone = gone_;  // a handler may destroy this view
    size_t start = 0;
    while (!*gone && start <= lines.size()) {
        size_t nl = lines.find('\n', start);
        if (nl == std::string::npos) nl = lines.size();
        const std::string_view line(lines.data() + start, nl - start);
        start = nl + 1;
        if (line.rfind("dropped ", 0) == 0) {
            Log::Warn(kTag, "dropped " + std::string(line.substr(8)) + " frames from the page (too long or too many)");
            continue;
        }
        if (!line.empty()) DeliverWebFrame(*this, line, pending_);
    }
}

}  // namespace eng
