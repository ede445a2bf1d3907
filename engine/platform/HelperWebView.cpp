#include "engine/platform/HelperWebView.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/base/AppIdentity.h"
#include "engine/base/Log.h"

extern char** environ;

namespace eng {
namespace {

constexpr const char* kTag = "WebView";
constexpr int kHelperFd = 3;
// Frames waiting for a helper that does not read; past this it is taken for dead.
constexpr size_t kMaxOutbox = 1024 * 1024;

// Waits for the helper in the background: it ends by itself once its socket closes; one that does not
// within two seconds is killed.
void Reap(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, &status, WNOHANG) != 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

std::unique_ptr<HelperWebView> HelperWebView::Start(const HelperWebViewOptions& options, std::string* why) {
    auto fail = [&](std::string reason) -> std::unique_ptr<HelperWebView> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (options.program.empty() || access(options.program.c_str(), X_OK) != 0)
        return fail("no helper program at " + options.program);
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
        return fail(std::string("socketpair: ") + std::strerror(errno));
    // The child's end becomes its descriptor 3; dup2 onto itself would keep close-on-exec, so move it first.
    int child = sv[1];
    if (child == kHelperFd) {
        child = fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
        close(sv[1]);
        if (child < 0) {
            close(sv[0]);
            return fail(std::string("dup: ") + std::strerror(errno));
        }
    }

    std::vector<std::string> args{options.program};
    if (!options.dataDir.empty()) args.insert(args.end(), {"--data-dir", options.dataDir});
    if (!options.trustCert.empty() && !options.trustHost.empty())
        args.insert(args.end(), {"--trust-cert", options.trustCert, "--trust-host", options.trustHost});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, child, kHelperFd);
    // The helper starts with the default action for SIGPIPE even if the game ignores it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, options.program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(child);
    if (rc != 0) {
        close(sv[0]);
        return fail("cannot start the helper: " + std::string(std::strerror(rc)));
    }
    fcntl(sv[0], F_SETFL, fcntl(sv[0], F_GETFL) | O_NONBLOCK);
    Log::Info(kTag, "page helper started (pid " + std::to_string(pid) + ")");
    return std::unique_ptr<HelperWebView>(new HelperWebView(sv[0], pid, options.windowOrigin));
}

HelperWebView::~HelperWebView() {
    *gone_ = true;
    if (fd_ >= 0) {
        out_.clear();
        Send(WebFrames::Close());
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    if (pid_ > 0) Reap(pid_);
}

void HelperWebView::Lost(const std::string& why) {
    if (fd_ < 0) return;
    Log::Warn(kTag, "page helper gone: " + why);
    close(fd_);
    fd_ = -1;
    out_.clear();
    pending_.clear();
    if (onLoadError) onLoadError("helper", why);
}

void HelperWebView::Send(const std::string& frame) {
    if (fd_ < 0) return;
    if (out_.size() + frame.size() > kMaxOutbox) {
        Lost("it stopped reading");
        return;
    }
    out_ += frame;
    out_ += '\n';
    Flush();
}

void HelperWebView::Flush() {
    while (fd_ >= 0 && !out_.empty()) {
        const ssize_t n = send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            out_.erase(0, static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;  // the rest goes on a later poll
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            Lost(std::string("write: ") + std::strerror(errno));
        }
    }
}

void HelperWebView::Load(std::string_view url, bool useCache) {
    if (HttpsOrigin(url).empty()) {
        Log::Warn(kTag, "refused to load an address that is not https");
        if (onLoadError) onLoadError("refused", "not an https address");
        return;
    }
    Send(WebFrames::Load(url, useCache));
}
void HelperWebView::SetFrame(int x, int y, int w, int h) {
    if (origin_) {
        const auto [ox, oy] = origin_();
        x += ox;
        y += oy;
    }
    Send(WebFrames::Frame(x, y, w, h));
}
void HelperWebView::Show() { Send(WebFrames::Show()); }
void HelperWebView::Hide() { Send(WebFrames::Hide()); }

void HelperWebView::EvaluateJavaScript(std::string_view script, ResultHandler done) {
    if (fd_ < 0) return;
    const int64_t id = nextId_++;
    pending_[id] = std::move(done);
    Send(WebFrames::Eval(id, script));
}

void HelperWebView::Poll() {
    if (fd_ < 0) return;
    Flush();
    const std::shared_ptr<bool> gone = gone_;  // a handler may destroy this view
    char buf[4096];
    std::string lost;
    while (fd_ >= 0) {
        const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            in_.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        lost = n == 0 ? "it closed its end" : std::string("read: ") + std::strerror(errno);
        break;
    }
    size_t start = 0;
    while (!*gone) {
        const size_t nl = in_.find('\n', start);
        if (nl == std::string::npos) break;
        const std::string_view line(in_.data() + start, nl - start);
        start = nl + 1;
        if (skipping_) {
            skipping_ = false;  // the end of a line that was too long
            continue;
        }
        const std::string copy(line);  // handlers may send, which never touches in_, but may also end us
        DeliverWebFrame(*this, copy, pending_);
    }
    if (*gone) return;
    in_.erase(0, start);
    if (in_.size() > WebFrames::kMaxFrameBytes) {
        Log::Warn(kTag, "dropped a frame from the page: frame over 64 KiB");
        in_.clear();
        skipping_ = true;
    }
    if (!lost.empty()) Lost(lost);
}

std::unique_ptr<IWebView> HelperWebViewFactory::Create() {
    std::string why;
    if (std::unique_ptr<HelperWebView> v = HelperWebView::Start(options_, &why)) return v;
    Log::Warn(kTag, "pages fall back to the in-game frame: " + why);
    return std::make_unique<StandInWebView>();
}

std::string FindWebViewHelper() {
    const std::string self = ExecutablePath();
    if (self.empty()) return {};
    const AppIdentity config = Identity();
    const std::filesystem::path bin = std::filesystem::path(self).parent_path();
    // Installed: <prefix>/libexec/<product>/<helper>; in the build tree it sits beside the program.
    for (const std::filesystem::path& helper : {bin.parent_path() / "libexec" / config.productName / config.webViewHelper,
                                                bin / config.webViewHelper}) {
        if (access(helper.c_str(), X_OK) == 0) return helper.string();
    }
    return {};
}

}  // namespace eng
