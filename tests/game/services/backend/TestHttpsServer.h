#pragma once
// A small HTTPS server on 127.0.0.1 for the backend client's tests. Its certificate (for the address
// 127.0.0.1 only) is made when the server starts and written to a PEM file that the test names as the one
// certificate to trust. Each connection runs on its own thread; the handler decides the reply.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestReply {
    enum class Mode { Normal, Silent, Cut };
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    Mode mode = Mode::Normal;
};

class TestHttpsServer {
public:
    using Handler = std::function<TestReply(const std::string& target)>;

    // Makes a fresh key and certificate; `certPath` receives the certificate in PEM form.
    explicit TestHttpsServer(std::string certPath);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    bool Start(Handler handler);
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }
    const std::string& certPath() const { return certPath_; }
    // Request targets ("/path?query") in arrival order.
    std::vector<std::string> Targets();

private:
    void AcceptLoop();
    void Serve(int fd);

    std::string certPath_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listenFd_ = -1;
    int port_ = 0;
    Handler handler_;
    std::atomic<bool> stop_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> targets_;
};
