// The browser build's network client. The backend's envelope needs AES, which this build does not have
// (openssl/evp.h in compat/), so the web build runs as a build with no backend address: a request that is
// made all the same fails on the next Poll with a clear error, as a request to an unreachable host would.
#include <deque>

#include "engine/platform/Http.h"

namespace eng {
namespace {

class NoNetworkClient final : public IHttpClient {
public:
    int Get(const HttpRequest&, HttpCallback done) override {
        const int id = nextId_++;
        pending_.push_back({id, std::move(done)});
        return id;
    }
    void Cancel(int id) override {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->id == id) {
                pending_.erase(it);
                return;
            }
    }
    void Poll() override {
        std::deque<Item> batch;
        batch.swap(pending_);
        HttpResponse none;
        none.error = "the browser build has no network client for the backend";
        for (Item& item : batch)
            if (item.done) item.done(none);
    }
    size_t Pending() const override { return pending_.size(); }

private:
    struct Item {
        int id;
        HttpCallback done;
    };
    std::deque<Item> pending_;
    int nextId_ = 1;
};

}  // namespace

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() { return std::make_unique<NoNetworkClient>(); }

}  // namespace eng
