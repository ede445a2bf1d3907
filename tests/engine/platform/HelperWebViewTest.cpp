// The real page helper on a virtual display: it loads a page from the loopback HTTPS server, the page's
// bridge message arrives with the origin the browser gave it, and a script reply runs in the page and
// reports its result. Skipped (with the reason) where the helper was not built or no display can be made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/HelperWebView.h"
#include "tests/game/services/backend/TestHttpsServer.h"

extern char** environ;

namespace {

#ifdef FINMERRY_WEBVIEW_HELPER
constexpr const char* kHelper = FINMERRY_WEBVIEW_HELPER;
#else
constexpr const char* kHelper = "";
#endif

// The page: asks for the user info from the top frame, sends a prize from a child frame, and tries to
// post to the relay's handler directly (which the page cannot see).
constexpr const char* kPage = R"HTML(<!doctype html><html><head><meta charset="utf-8"></head><body>
<script>
function cb(info) { return "got " + info.fish; }
try { window.webkit.messageHandlers.finmerry.postMessage(
  JSON.stringify({origin: "https://pages.finmerry.example", top: true, name: "forged"})); } catch (e) {}
window.addEventListener("load", function () {
  window.top.postMessage({finmerry: "getUserInfo", args: {callbackId: "cb"}}, "*");
});
</script>
<iframe srcdoc="<script>window.top.postMessage({finmerry:'wheel_prize',args:{prize:'1'}},'*')</script>"></iframe>
</body></html>)HTML";

// An X server of our own for the helper's windows.
class VirtualDisplay {
public:
    bool Start(std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) return why = "no pipe", false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1024x768x24"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            return why = "Xvfb cannot be started", false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            if (poll(&p, 1, 200) <= 0) continue;
            char c[16];
            const ssize_t n = read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) return why = "Xvfb did not report a display", false;
        display_ = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class HelperWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(kHelper).empty()) GTEST_SKIP() << "the web view helper was not built (no WebKitGTK 4.1)";
        std::string why;
        if (!display.Start(why)) GTEST_SKIP() << "no display for the web view helper: " << why;
        setenv("DISPLAY", display.display().c_str(), 1);
        // The web process's sandbox cannot start as root inside a container; only this test turns it off.
        setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        dir = std::string(FINMERRY_TEST_OUTPUT) + "/webview-helper";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server = std::make_unique<TestHttpsServer>(dir + "/page.pem");
        ASSERT_TRUE(server->Start([](const std::string& target) {
            if (target.rfind("/page", 0) == 0) return TestReply{200, kPage, "text/html; charset=utf-8"};
            return TestReply{404, "", "text/plain"};
        }));
    }
    void TearDown() override {
        if (server) server->Stop();
        unsetenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS");
    }
    template <class Pred>
    bool PollUntil(eng::IWebView& v, Pred done, int seconds = 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && v.Alive() && std::chrono::steady_clock::now() < until) {
            v.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    VirtualDisplay display;
    std::string dir;
    std::unique_ptr<TestHttpsServer> server;
};

TEST_F(HelperWebViewTest, APageMessageArrivesWithItsOriginAndTheReplyRunsInThePage) {
    eng::HelperWebViewOptions options{kHelper, dir + "/data", server->certPath(), "127.0.0.1", nullptr};
    std::string why;
    std::unique_ptr<eng::HelperWebView> view = eng::HelperWebView::Start(options, &why);
    ASSERT_NE(view, nullptr) << why;

    std::vector<eng::WebMessage> messages;
    std::vector<std::string> errors;
    bool finished = false;
    view->onMessage = [&](const eng::WebMessage& m) { messages.push_back(m); };
    view->onPageFinished = [&](const std::string&) { finished = true; };
    view->onLoadError = [&](const std::string& code, const std::string& text) { errors.push_back(code + " " + text); };
    view->SetFrame(0, 0, 480, 640);
    view->Load("http://127.0.0.1/page", false);  // refused on this side: nothing is sent
    EXPECT_EQ(errors.size(), 1u);
    view->Load(server->BaseUrl() + "/page", false);
    view->Show();

    auto named = [&](const std::string& name) -> const eng::WebMessage* {
        for (const auto& m : messages)
            if (m.name == name) return &m;
        return nullptr;
    };
    ASSERT_TRUE(PollUntil(*view, [&] { return named("getUserInfo") && named("wheel_prize"); }))
        << "errors: " << (errors.empty() ? "" : errors.back()) << ", messages " << messages.size();
    EXPECT_TRUE(finished);
    const eng::WebMessage* info = named("getUserInfo");
    EXPECT_EQ(info->origin, server->BaseUrl());
    EXPECT_TRUE(info->topFrame);
    EXPECT_EQ(info->args.at("callbackId"), "cb");
    const eng::WebMessage* prize = named("wheel_prize");
    EXPECT_EQ(prize->origin, server->BaseUrl());
    EXPECT_FALSE(prize->topFrame);  // sent from the child frame
    EXPECT_EQ(named("forged"), nullptr);

    std::string code, data;
    bool done = false;
    view->EvaluateJavaScript(R"(cb({"fish":"koi"});)", [&](const std::string& c, const std::string& d) {
        code = c, data = d, done = true;
    });
    ASSERT_TRUE(PollUntil(*view, [&] { return done; }));
    EXPECT_EQ(code, "0");
    EXPECT_EQ(data, "got koi");

    // Closing the view ends the helper.
    const pid_t pid = view->pid();
    view.reset();
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = kill(pid, 0) != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(ended);
}

// A stand-in helper (a script) checks the game's side alone: its arguments arrive as given, without a
// shell; frames are placed over the game's window; a line over 64 KiB is dropped and the frame after it still arrives; a helper that exits leaves
// the view dead with a load error the page host can show.
TEST(HelperWebViewFramesTest, ArgumentsReachTheHelperVerbatimAndItsFramesAreCheckedAndItsEndNoticed) {
    const std::string dir = std::string(FINMERRY_TEST_OUTPUT) + "/webview-fake";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string fake = dir + "/fake-helper";
    {
        std::ofstream f(fake);
        f << "#!/bin/sh\n"
             "printf '%s' \"$2\" > \"$(dirname \"$0\")/arg\"\n"
             "head -c 70000 /dev/zero | tr '\\0' x >&3\n"
             "printf '\\n{\"ev\":\"finished\",\"url\":\"https://a.example/\"}\\n' >&3\n"
             "read a <&3\n"
             "read b <&3\n"
             "printf '%s\\n%s' \"$a\" \"$b\" > \"$(dirname \"$0\")/got\"\n";
    }
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const std::string hostile = dir + "/a b; touch " + dir + "/pwned $(touch " + dir + "/pwned2)";

    std::vector<std::string> logged;
    const int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view, std::string_view m) { logged.emplace_back(m); });
    eng::HelperWebViewFactory factory({fake, hostile, "", "", nullptr});
    factory.SetWindowOrigin([] { return std::pair<int, int>(100, 50); });
    std::unique_ptr<eng::IWebView> view = factory.Create();
    ASSERT_EQ(dynamic_cast<eng::StandInWebView*>(view.get()), nullptr);
    std::vector<std::string> finished, errors;
    view->onPageFinished = [&](const std::string& url) { finished.push_back(url); };
    view->onLoadError = [&](const std::string& code, const std::string&) { errors.push_back(code); };
    view->SetFrame(0, 0, 720, 1280);  // window pixels; the page's window goes over the game's window
    view->Load("https://a.example/", true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (view->Alive() && std::chrono::steady_clock::now() < until) {
        view->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    eng::Log::RemoveSink(sink);

    EXPECT_FALSE(view->Alive());
    EXPECT_EQ(finished, std::vector<std::string>{"https://a.example/"});
    EXPECT_EQ(errors, std::vector<std::string>{"helper"});
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "dropped a frame from the page: frame over 64 KiB"), 1);
    std::ifstream arg(dir + "/arg"), got(dir + "/got");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(arg), {}), hostile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(got), {}),
              "{\"op\":\"frame\",\"x\":100,\"y\":50,\"w\":720,\"h\":1280}\n"
              R"({"op":"load","url":"https://a.example/","cache":true})");
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned2"));
}

TEST(HelperWebViewFramesTest, WithoutTheHelperPagesFallBackToTheStandIn) {
    std::vector<std::string> logged;
    const int sink = eng::Log::AddSink([&](eng::LogLevel, std::string_view, std::string_view m) { logged.emplace_back(m); });
    eng::HelperWebViewFactory factory({"/nonexistent/finmerry-webview", "", "", "", nullptr});
    std::unique_ptr<eng::IWebView> v = factory.Create();
    eng::Log::RemoveSink(sink);
    EXPECT_NE(dynamic_cast<eng::StandInWebView*>(v.get()), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("fall back"), std::string::npos) << logged[0];
}

}  // namespace
