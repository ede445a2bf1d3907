// finmerry-webview: one web page in its own window, driven by the game over descriptor 3 in the frames of
// engine/platform/WebView.h (one JSON object per line).
//
// The page talks to the game with
//     window.top.postMessage({finmerry: "name", args: {key: "text", ...}}, "*")
// A relay script in a world of its own (the page's scripts cannot reach it or its message handler) sees
// the message event and forwards it with the origin and top-frame flag the browser gave the event, so a
// page cannot claim another origin. The game decides which origins it listens to.
//
//   finmerry-webview [--data-dir DIR] [--trust-cert PEM --trust-host HOST]
//
// --trust-cert accepts that one certificate for HOST (the loopback test server); nothing else is trusted
// beyond the system's store. Only https addresses are loaded; the page cannot open windows.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

constexpr int kGameFd = 3;
constexpr size_t kMaxFrameBytes = 64 * 1024;
constexpr const char* kWorld = "finmerry-bridge";
constexpr const char* kHandler = "finmerry";

// Runs in the relay world of the top frame only.
constexpr const char* kRelay = R"JS(
(function () {
  var handler = window.webkit.messageHandlers.finmerry;
  window.addEventListener("message", function (e) {
    var d = e.data;
    if (!d || typeof d !== "object" || typeof d.finmerry !== "string") return;
    var out = {origin: e.origin, top: e.source === window, name: d.finmerry};
    if (d.args !== undefined) out.args = d.args;
    try { handler.postMessage(JSON.stringify(out)); } catch (err) {}
  }, true);
})();
)JS";

struct Helper {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitWebContext* context = nullptr;
    GIOChannel* channel = nullptr;
    std::string in;
    std::string out;
    bool skipping = false;
    guint writeWatch = 0;
};

void Log(const std::string& line) { std::fprintf(stderr, "finmerry-webview: %s\n", line.c_str()); }

std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

gboolean OnWritable(GIOChannel*, GIOCondition, gpointer data);

void FlushOut(Helper& h) {
    while (!h.out.empty()) {
        const ssize_t n = write(kGameFd, h.out.data(), h.out.size());
        if (n > 0) {
            h.out.erase(0, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!h.writeWatch) h.writeWatch = g_io_add_watch(h.channel, G_IO_OUT, OnWritable, &h);
            return;
        }
        gtk_main_quit();  // the game is gone
        return;
    }
}

gboolean OnWritable(GIOChannel*, GIOCondition, gpointer data) {
    auto& h = *static_cast<Helper*>(data);
    h.writeWatch = 0;
    FlushOut(h);
    return FALSE;
}

void Emit(Helper& h, const nlohmann::json& frame) {
    std::string line = Dump(frame);
    if (line.size() > kMaxFrameBytes) {
        Log("dropped a page message over 64 KiB");
        return;
    }
    h.out += line;
    h.out += '\n';
    FlushOut(h);
}

bool IsHttps(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20) return false;
    return url[8] != '/';
}

void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto& h = *static_cast<Helper*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    const std::string_view relayed(text);
    if (relayed.size() > kMaxFrameBytes) {
        Log("dropped a page message over 64 KiB");
        g_free(text);
        return;
    }
    nlohmann::json m = nlohmann::json::parse(relayed, nullptr, false);
    g_free(text);
    if (!m.is_object() || !m["origin"].is_string() || !m["top"].is_boolean() || !m["name"].is_string()) return;
    nlohmann::json frame = {{"ev", "message"}, {"origin", m["origin"]}, {"top", m["top"]}, {"name", m["name"]}};
    if (m.contains("args")) frame["args"] = m["args"];  // the game checks that every value is a text
    Emit(h, frame);
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    const gchar* uri = webkit_web_view_get_uri(view);
    Emit(*static_cast<Helper*>(data), {{"ev", "finished"}, {"url", uri ? uri : ""}});
}

// Said in the window when a page cannot load; the game's frame behind it says the same in the player's
// language and has the close button.
constexpr const char* kFailedPage =
    "<html><body style=\"font-family:sans-serif;text-align:center;padding-top:40vh;color:#445\">"
    "<p style=\"font-size:1.4em\">This page could not be loaded.</p>"
    "<p>Press Escape or close this window to go back to the game.</p></body></html>";

gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    Emit(*static_cast<Helper*>(data),
         {{"ev", "error"}, {"code", std::to_string(error ? error->code : 0)}, {"text", error ? error->message : ""}});
    // A cancelled load (a new address asked for meanwhile) is no failure to show.
    if (!(error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)))
        webkit_web_view_load_alternate_html(view, kFailedPage, uri ? uri : "about:blank", nullptr);
    return TRUE;  // no error page of the browser's own
}

gboolean OnTlsFailed(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags, gpointer data) {
    Emit(*static_cast<Helper*>(data), {{"ev", "error"}, {"code", "tls"}, {"text", "the page's certificate is not trusted"}});
    return TRUE;
}

// Navigation stays on https (and the blank and inline frames); popups are refused (the "create" signal is left unanswered).
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri && !IsHttps(uri) && std::strcmp(uri, "about:blank") != 0 && std::strcmp(uri, "about:srcdoc") != 0) {
        Log("refused to leave https");
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

// The close box and Escape close the window at once and tell the game (its back key), which closes the
// page; the window never stays up waiting for an answer.
gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    auto& h = *static_cast<Helper*>(data);
    gtk_widget_hide(h.window);
    Emit(h, {{"ev", "back"}});
    return TRUE;
}

gboolean OnKey(GtkWidget*, GdkEventKey* key, gpointer data) {
    if (key->keyval != GDK_KEY_Escape) return FALSE;
    auto& h = *static_cast<Helper*>(data);
    gtk_widget_hide(h.window);
    Emit(h, {{"ev", "back"}});
    return TRUE;
}

struct EvalCall {
    Helper* helper;
    int64_t id;
};

void OnEvaluated(GObject* source, GAsyncResult* res, gpointer data) {
    auto* call = static_cast<EvalCall*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, &error);
    nlohmann::json frame = {{"ev", "result"}, {"id", call->id}};
    if (!value) {
        frame["code"] = "1";
        frame["data"] = error ? error->message : "";
        if (error) g_error_free(error);
    } else {
        frame["code"] = "0";
        std::string text;
        if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
            gchar* s = jsc_value_to_string(value);
            text = s ? s : "";
            g_free(s);
        }
        frame["data"] = text;
        g_object_unref(value);
    }
    Emit(*call->helper, frame);
    delete call;
}

void LoadNow(Helper& h, const std::string& url) { webkit_web_view_load_uri(h.view, url.c_str()); }

struct LoadCall {
    Helper* helper;
    std::string url;
};

void OnCacheCleared(GObject* source, GAsyncResult* res, gpointer data) {
    auto* call = static_cast<LoadCall*>(data);
    webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), res, nullptr);
    LoadNow(*call->helper, call->url);
    delete call;
}

void Handle(Helper& h, std::string_view line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string()) {
        Log("dropped a frame from the game that is not an op");
        return;
    }
    const std::string op = j["op"];
    if (op == "load") {
        const std::string url = j.value("url", "");
        if (!IsHttps(url)) {
            Log("refused to load an address that is not https");
            Emit(h, {{"ev", "error"}, {"code", "refused"}, {"text", "not an https address"}});
            return;
        }
        if (j.value("cache", true)) {
            LoadNow(h, url);
        } else {
            WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(h.context);
            auto types = static_cast<WebKitWebsiteDataTypes>(WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE);
            webkit_website_data_manager_clear(data, types, 0, nullptr, OnCacheCleared, new LoadCall{&h, url});
        }
    } else if (op == "frame") {
        const int w = j.value("w", 0), hgt = j.value("h", 0);
        if (w > 0 && hgt > 0 && w <= 16384 && hgt <= 16384) {
            gtk_window_move(GTK_WINDOW(h.window), j.value("x", 0), j.value("y", 0));
            gtk_window_resize(GTK_WINDOW(h.window), w, hgt);
        }
    } else if (op == "show") {
        gtk_widget_show_all(h.window);
        gtk_window_present(GTK_WINDOW(h.window));
    } else if (op == "hide") {
        gtk_widget_hide(h.window);
    } else if (op == "eval") {
        if (!j.contains("id") || !j["id"].is_number_integer() || !j.contains("script") || !j["script"].is_string()) {
            Log("dropped an eval without id or script");
            return;
        }
        const std::string script = j["script"];
        webkit_web_view_evaluate_javascript(h.view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                            nullptr, OnEvaluated, new EvalCall{&h, j["id"].get<int64_t>()});
    } else if (op == "close") {
        gtk_main_quit();
    }
}

gboolean OnReadable(GIOChannel*, GIOCondition condition, gpointer data) {
    auto& h = *static_cast<Helper*>(data);
    char buf[4096];
    bool eof = (condition & (G_IO_HUP | G_IO_ERR)) != 0;
    for (;;) {
        const ssize_t n = read(kGameFd, buf, sizeof buf);
        if (n > 0) {
            h.in.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || !(errno == EAGAIN || errno == EWOULDBLOCK)) eof = true;
        break;
    }
    size_t start = 0;
    for (size_t nl; (nl = h.in.find('\n', start)) != std::string::npos; start = nl + 1) {
        if (h.skipping) {
            h.skipping = false;
            continue;
        }
        try {
            Handle(h, std::string_view(h.in).substr(start, nl - start));
        } catch (const nlohmann::json::exception&) {
            Log("dropped a frame from the game with a field of the wrong type");
        }
    }
    h.in.erase(0, start);
    if (h.in.size() > kMaxFrameBytes) {
        Log("dropped a frame from the game over 64 KiB");
        h.in.clear();
        h.skipping = true;
    }
    if (eof) {
        gtk_main_quit();
        return FALSE;
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, trustCert, trustHost;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--data-dir" && hasValue) dataDir = argv[++i];
        else if (a == "--trust-cert" && hasValue) trustCert = argv[++i];
        else if (a == "--trust-host" && hasValue) trustHost = argv[++i];
        else {
            Log("unknown argument " + std::string(a));
            return 2;
        }
    }
    if (fcntl(kGameFd, F_GETFD) < 0) {
        Log("descriptor 3 is not open: this program is started by the game");
        return 2;
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        Log("no display");
        return 3;
    }
    fcntl(kGameFd, F_SETFL, fcntl(kGameFd, F_GETFL) | O_NONBLOCK);

    Helper h;
    WebKitWebsiteDataManager* data = nullptr;
    if (!dataDir.empty()) {
        const std::string cache = dataDir + "/cache";
        data = webkit_website_data_manager_new("base-data-directory", dataDir.c_str(), "base-cache-directory",
                                               cache.c_str(), nullptr);
    }
    h.context = data ? webkit_web_context_new_with_website_data_manager(data) : webkit_web_context_new();
    if (!trustCert.empty()) {
        GError* error = nullptr;
        GTlsCertificate* cert = g_tls_certificate_new_from_file(trustCert.c_str(), &error);
        if (!cert) {
            Log(std::string("cannot read the certificate to trust: ") + (error ? error->message : ""));
            if (error) g_error_free(error);
            return 2;
        }
        webkit_web_context_allow_tls_certificate_for_host(h.context, cert, trustHost.c_str());
        g_object_unref(cert);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_in_world(content, kHandler, kWorld);
    g_signal_connect(content, (std::string("script-message-received::") + kHandler).c_str(), G_CALLBACK(OnScriptMessage), &h);
    WebKitUserScript* relay = webkit_user_script_new_for_world(kRelay, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld,
                                                               nullptr, nullptr);
    webkit_user_content_manager_add_script(content, relay);
    webkit_user_script_unref(relay);

    h.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", h.context, "user-content-manager",
                                          content, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(h.view);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);

    h.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(h.window), "Finmerry");
    gtk_window_set_default_size(GTK_WINDOW(h.window), 720, 1280);
    gtk_container_add(GTK_CONTAINER(h.window), GTK_WIDGET(h.view));
    g_signal_connect(h.window, "delete-event", G_CALLBACK(OnDelete), &h);
    g_signal_connect(h.window, "key-press-event", G_CALLBACK(OnKey), &h);
    g_signal_connect(h.view, "load-changed", G_CALLBACK(OnLoadChanged), &h);
    g_signal_connect(h.view, "load-failed", G_CALLBACK(OnLoadFailed), &h);
    g_signal_connect(h.view, "load-failed-with-tls-errors", G_CALLBACK(OnTlsFailed), &h);
    g_signal_connect(h.view, "decide-policy", G_CALLBACK(OnDecidePolicy), &h);
    gtk_widget_realize(h.window);

    h.channel = g_io_channel_unix_new(kGameFd);
    g_io_add_watch(h.channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), OnReadable, &h);
    gtk_main();

    if (h.writeWatch) g_source_remove(h.writeWatch);
    g_io_channel_unref(h.channel);
    gtk_widget_destroy(h.window);
    if (data) g_object_unref(data);
    return 0;
}
