// The client slot and the canned-reply test double; the platform's own client comes from
// CreatePlatformHttpClient (libcurl on the desktop, the browser build's in engine/backends/web).
#include <memory>

#include "engine/platform/Http.h"

namespace eng {
namespace {

std::unique_ptr<IHttpClient>& Slot() {
    static std::unique_ptr<IHttpClient> client;
    return client;
}

}  // namespace

IHttpClient& Http() {
    if (!Slot()) Slot() = CreatePlatformHttpClient();
    return *Slot();
}

void SetHttp(std::unique_ptr<IHttpClient> client) { Slot() = std::move(client); }

int FakeHttpClient::Get(const HttpRequest& request, HttpCallback done) {
    requests_.push_back(request);
    int id = nextId_++;
    pending_.push_back({id, request, std::move(done)});
    return id;
}

void FakeHttpClient::Cancel(int id) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->id == id) {
            pending_.erase(it);
            return;
        }
}

HttpResponse FakeHttpClient::Lookup(const std::string& url) const {
    if (auto it = exact_.find(url); it != exact_.end()) return it->second;
    for (const auto& [prefix, response] : prefix_)
        if (url.rfind(prefix, 0) == 0) return response;
    HttpResponse none;
    none.error = "no canned reply";
    return none;
}

void FakeHttpClient::Poll() {
    if (hold_) return;
    std::deque<Item> batch;
    batch.swap(pending_);  // requests made by callbacks wait for the next Poll
    for (Item& item : batch) {
        HttpResponse r = Lookup(item.request.url);
        if (item.done) item.done(r);
    }
}

}  // namespace eng
