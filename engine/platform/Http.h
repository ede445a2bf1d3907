#pragma once
// HTTP GET for the backend client. Requests run inside libcurl's multi interface and complete on the frame
// thread when the loop calls Poll(); callbacks therefore never race game code. TLS peers and host names are
// verified (against `caFile` when one is named, else the system store), only http and https are allowed,
// redirects are not followed (a 3xx reply is a failure), bodies are capped and every request has connect and
// total time limits.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::string caFile;                 // PEM file of the certificates to trust; empty: the system store
    size_t maxBodyBytes = 1024 * 1024;  // a longer body fails the request
};

struct HttpResponse {
    int status = 0;       // HTTP status; 0 when no reply arrived
    std::string body;
    std::string error;    // transport error text (empty when a reply arrived)
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a request; returns its id (> 0). The callback runs from a later Poll(), exactly once, unless
    // the request is cancelled first.
    virtual int Get(const HttpRequest& request, HttpCallback done) = 0;
    virtual void Cancel(int id) = 0;
    // Advances transfers and runs callbacks of finished ones. Never blocks.
    virtual void Poll() = 0;
    virtual size_t Pending() const = 0;
};

std::unique_ptr<IHttpClient> CreateCurlHttpClient();
// The client Http() starts with: libcurl on the desktop; the browser build has its own.
std::unique_ptr<IHttpClient> CreatePlatformHttpClient();

// Test double: canned replies by exact URL or by URL prefix, delivered on the next Poll().
class FakeHttpClient final : public IHttpClient {
public:
    void Reply(std::string url, HttpResponse response) { exact_[std::move(url)] = std::move(response); }
    void ReplyPrefix(std::string prefix, HttpResponse response) { prefix_.emplace_back(std::move(prefix), std::move(response)); }
    // While held, requests stay pending (a slow network).
    void Hold(bool hold) { hold_ = hold; }

    int Get(const HttpRequest& request, HttpCallback done) override;
    void Cancel(int id) override;
    void Poll() override;
    size_t Pending() const override { return pending_.size(); }

    const std::vector<HttpRequest>& Requests() const { return requests_; }

private:
    HttpResponse Lookup(const std::string& url) const;
    struct Item {
        int id;
        HttpRequest request;
        HttpCallback done;
    };
    std::map<std::string, HttpResponse> exact_;
    std::vector<std::pair<std::string, HttpResponse>> prefix_;
    std::deque<Item> pending_;
    std::vector<HttpRequest> requests_;
    int nextId_ = 1;
    bool hold_ = false;
};

IHttpClient& Http();
void SetHttp(std::unique_ptr<IHttpClient> client);

}  // namespace eng
