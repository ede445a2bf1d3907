// Backend and page bridge: what a frame pays while requests hang, and one page message answered.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/platform/Http.h"
#include "engine/platform/WebView.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/services/Settings.h"
#include "game/services/backend/HttpManager.h"
#include "game/shell/web/WebViewController.h"

namespace {

// A listener that takes connections and never answers: every request to it stalls in its handshake.
struct SilentListener {
    SilentListener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 64);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentListener() { close(fd); }
    int fd = -1;
    int port = 0;
};

// One frame's poll of the backend client while ten requests hang on a silent server.
void BM_PollWhileTenRequestsStall(benchmark::State& state) {
    SilentListener silent;
    eng::SetHttp(eng::CreateCurlHttpClient());
    Settings::Set(SettingsKey::BackendUrl, "https://127.0.0.1:" + std::to_string(silent.port));
    for (int i = 0; i < 10; ++i) {
        HttpParams p{{"n", std::to_string(i)}};
        HttpManager::Instance().DoGetRequest("/stalled", p, "");
    }
    HttpManager::Instance().Poll();  // the first poll starts the ten handshakes
    for (auto _ : state) HttpManager::Instance().Poll();
    state.counters["busy"] = static_cast<double>(HttpManager::Instance().BusyCount());
    eng::SetHttp(nullptr);
    Settings::ResetToDefaults();
}
BENCHMARK(BM_PollWhileTenRequestsStall)->Unit(benchmark::kMicrosecond);

// The frame that sends ten requests and starts their handshakes (certificate store read once per client).
void BM_FirstPollOfTenRequests(benchmark::State& state) {
    SilentListener silent;
    Settings::Set(SettingsKey::BackendUrl, "https://127.0.0.1:" + std::to_string(silent.port));
    eng::SetHttp(eng::CreateCurlHttpClient());
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            HttpParams p{{"n", std::to_string(i)}};
            HttpManager::Instance().DoGetRequest("/stalled", p, "");
        }
        HttpManager::Instance().Poll();
        state.PauseTiming();
        eng::SetHttp(eng::CreateCurlHttpClient());  // drops the hanging transfers
        state.ResumeTiming();
    }
    eng::SetHttp(nullptr);
    Settings::ResetToDefaults();
}
BENCHMARK(BM_FirstPollOfTenRequests)->Unit(benchmark::kMillisecond)->Iterations(5);

// A page asks for the user information and gets its reply in the page (stand-in view, one frame).
void BM_BridgeRoundTrip(benchmark::State& state) {
    auto factory = std::make_unique<eng::StandInWebViewFactory>();
    eng::StandInWebViewFactory* views = factory.get();
    eng::SetWebViews(std::move(factory));
    Settings::Set(SettingsKey::PhoneH5, "https://pages.finmerry.example/phone");
    eng::Engine engine;
    engine.CreateNode("DialogCanvas");
    WebViewController* host = engine.CreateNode("Web")->AddComponent<WebViewController>();
    host->openWebView("https://pages.finmerry.example/phone", "bench");
    eng::StandInWebView* page = views->Last();
    const std::string frame =
        R"({"ev":"message","origin":"https://pages.finmerry.example","top":true,"name":"getUserInfo","args":{"callbackId":"cb"}})";
    for (auto _ : state) {
        page->Feed(frame);
        host->Update(0);
        benchmark::DoNotOptimize(page->scripts.back());
        if (page->scripts.size() > 1000) {
            page->scripts.clear();
            page->sent.clear();
        }
    }
    eng::SetWebViews(nullptr);
    Settings::ResetToDefaults();
}
BENCHMARK(BM_BridgeRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
