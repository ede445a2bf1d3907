#include "tests/game/services/backend/TestHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <csignal>
#include <cstdio>

namespace {

bool AddExt(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    return true;
}

// Self-signed certificate for 127.0.0.1, valid for a day.
bool MakeCertificate(SSL_CTX* ctx, const std::string& certPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return false;
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    bool ok = AddExt(cert, NID_basic_constraints, "critical,CA:TRUE") &&
              AddExt(cert, NID_subject_alt_name, "IP:127.0.0.1") &&
              AddExt(cert, NID_subject_key_identifier, "hash") && X509_sign(cert, key, EVP_sha256()) > 0;
    if (ok) {
        FILE* f = std::fopen(certPath.c_str(), "w");
        ok = f && PEM_write_X509(f, cert) == 1;
        if (f) std::fclose(f);
    }
    ok = ok && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

TestHttpsServer::TestHttpsServer(std::string certPath) : certPath_(std::move(certPath)) {
    // A client that gives up mid-reply must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx && !MakeCertificate(ctx, certPath_)) {
        SSL_CTX_free(ctx);
        ctx = nullptr;
    }
    ctx_ = ctx;
}

TestHttpsServer::~TestHttpsServer() {
    Stop();
    if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

bool TestHttpsServer::Start(Handler handler) {
    if (!ctx_) return false;
    handler_ = std::move(handler);
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 64) != 0) return false;
    socklen_t len = sizeof addr;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

void TestHttpsServer::Stop() {
    stop_ = true;
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> conns;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        conns.swap(connections_);
    }
    for (auto& t : conns) t.join();
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
}

std::vector<std::string> TestHttpsServer::Targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
}

void TestHttpsServer::AcceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void TestHttpsServer::Serve(int fd) {
    timeval tv{0, 200 * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    // The read time-out lets the handshake and the read notice a stop.
    int accepted = -1;
    for (int tries = 0; tries < 50 && !stop_; ++tries) {
        accepted = SSL_accept(ssl);
        if (accepted == 1) break;
        int err = SSL_get_error(ssl, accepted);
        if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) break;
    }
    std::string head;
    if (accepted == 1) {
        char buf[4096];
        for (int tries = 0; tries < 50 && !stop_ && head.find("\r\n\r\n") == std::string::npos; ++tries) {
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n > 0) head.append(buf, static_cast<size_t>(n));
            else if (SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ) break;
        }
    }
    if (head.rfind("GET ", 0) == 0) {
        const size_t end = head.find(' ', 4);
        const std::string target = head.substr(4, end == std::string::npos ? std::string::npos : end - 4);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(target);
        }
        TestReply r = handler_ ? handler_(target) : TestReply{};
        if (r.mode == TestReply::Mode::Silent) {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            const size_t declared = r.body.size() + (r.mode == TestReply::Mode::Cut ? 100 : 0);
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
            out += "Content-Type: " + r.contentType + "\r\nContent-Length: " + std::to_string(declared) + "\r\n";
            for (const auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
            out += "Connection: close\r\n\r\n" + r.body;
            size_t sent = 0;
            while (sent < out.size()) {
                int n = SSL_write(ssl, out.data() + sent, static_cast<int>(out.size() - sent));
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    close(fd);
}
