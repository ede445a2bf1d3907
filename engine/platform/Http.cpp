#include "engine/platform/Http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <type_traits>

#include "engine/base/Log.h"
#include "engine/platform/OpenSsl.h"

namespace eng {
namespace {

constexpr const char* kTag = "Http";

// libcurl, and the TLS, Kerberos, LDAP and SSH libraries it brings (about 4 MiB resident), is loaded with
// the first request rather than at start: most runs never reach a backend.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    bool ok = false;
};

CurlApi LoadCurl() {
    CurlApi api;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = dlerror();
        Log::Error(kTag, std::string("cannot load libcurl: ") + (why ? why : "unknown error"));
        return api;
    }
    bool all = true;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        all = all && fn != nullptr;
    };
    find(api.global_init, "curl_global_init");
    find(api.multi_init, "curl_multi_init");
    find(api.multi_remove_handle, "curl_multi_remove_handle");
    find(api.slist_free_all, "curl_slist_free_all");
    find(api.easy_cleanup, "curl_easy_cleanup");
    find(api.multi_cleanup, "curl_multi_cleanup");
    find(api.easy_init, "curl_easy_init");
    find(api.slist_append, "curl_slist_append");
    find(api.easy_setopt, "curl_easy_setopt");
    find(api.multi_add_handle, "curl_multi_add_handle");
    find(api.multi_perform, "curl_multi_perform");
    find(api.multi_info_read, "curl_multi_info_read");
    find(api.easy_getinfo, "curl_easy_getinfo");
    find(api.easy_strerror, "curl_easy_strerror");
    if (!all) Log::Error(kTag, "the libcurl found lacks functions the client needs");
    api.ok = all && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return api;
}

const CurlApi& Curl() {
    static const CurlApi api = LoadCurl();
    return api;
}

bool AllowedScheme(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    return starts("https://") || starts("http://");
}

// Why a transfer failed, in words that name no host, port or address.
std::string PlainFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return "host not found";
        case CURLE_COULDNT_CONNECT: return "connection refused";
        case CURLE_OPERATION_TIMEDOUT: return "timed out";
        case CURLE_PEER_FAILED_VERIFICATION: return "the server's certificate was not accepted";
        case CURLE_SSL_CONNECT_ERROR: return "secure connection failed";
        case CURLE_GOT_NOTHING: return "empty reply";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return "connection lost";
        default: return Curl().easy_strerror(code);  // curl's fixed text for the code, never the address
    }
}

struct Sink {
    std::string body;
    size_t limit = 0;
    bool overflow = false;
};

size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    if (sink->body.size() + size * count > sink->limit) {
        sink->overflow = true;
        return 0;  // curl stops the transfer with a write error
    }
    sink->body.append(data, size * count);
    return size * count;
}

class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient() = default;
    ~CurlHttpClient() override {
        for (auto& [easy, t] : transfers_) {
            Curl().multi_remove_handle(multi_, easy);
            Curl().slist_free_all(t.headers);
            Curl().easy_cleanup(easy);
        }
        if (multi_ != nullptr) Curl().multi_cleanup(multi_);
        for (auto& [path, store] : stores_)
            if (store != nullptr) OpenSsl().storeFree(store);
    }

    int Get(const HttpRequest& request, HttpCallback done) override {
        int id = nextId_++;
        Transfer t;
        t.id = id;
        t.done = std::move(done);
        if (!AllowedScheme(request.url) || !Open()) {
            t.failure = multi_ == nullptr ? "http client unavailable" : "only http and https addresses are allowed";
            failed_.push_back(std::move(t));
            return id;
        }
        CURL* easy = Curl().easy_init();
        if (easy == nullptr) {
            t.failure = "cannot create request";
            failed_.push_back(std::move(t));
            return id;
        }
        transfers_[easy] = std::move(t);
        Transfer& tr = transfers_[easy];
        for (const auto& [name, value] : request.headers)
            tr.headers = Curl().slist_append(tr.headers, (name + ": " + value).c_str());
        Curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect could lead from https to plain http or to another host, so none is followed.
        Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.caFile.empty()) Curl().easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
        // Reading a certificate store costs tens of milliseconds, so each one is read once per client and
        // handed to every connection, instead of curl reading it again inside a frame for each handshake.
        if (X509_STORE* store = Store(request.caFile)) {
            Curl().easy_setopt(easy, CURLOPT_CAINFO, nullptr);
            Curl().easy_setopt(easy, CURLOPT_CAPATH, nullptr);
            Curl().easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &UseStore);
            Curl().easy_setopt(easy, CURLOPT_SSL_CTX_DATA, store);
        }
        tr.sink.limit = request.maxBodyBytes;
        Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs > 0 ? request.connectTimeoutMs : 10000L);
        Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 30000L);
        Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        Curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
        Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &tr.sink);
        if (tr.headers != nullptr) Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, tr.headers);
        Curl().multi_add_handle(multi_, easy);
        return id;
    }

    void Cancel(int id) override {
        for (auto it = failed_.begin(); it != failed_.end(); ++it)
            if (it->id == id) {
                failed_.erase(it);
                return;
            }
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it)
            if (it->second.id == id) {
                Curl().multi_remove_handle(multi_, it->first);
                Curl().slist_free_all(it->second.headers);
                Curl().easy_cleanup(it->first);
                transfers_.erase(it);
                return;
            }
    }

    void Poll() override {
        // Callbacks may start or cancel requests, so collect first and call afterwards.
        std::vector<std::pair<HttpCallback, HttpResponse>> ready;
        while (!failed_.empty()) {
            Transfer t = std::move(failed_.front());
            failed_.pop_front();
            Log::Warn(kTag, "request #" + std::to_string(t.id) + " refused: " + t.failure);
            HttpResponse r;
            r.error = t.failure;
            ready.emplace_back(std::move(t.done), std::move(r));
        }
        if (!transfers_.empty()) {
            int running = 0;
            Curl().multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = Curl().multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                auto it = transfers_.find(easy);
                if (it == transfers_.end()) continue;
                HttpResponse r;
                if (msg->data.result == CURLE_OK) {
                    long code = 0;
                    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
                    r.status = int(code);
                    r.body = std::move(it->second.sink.body);
                } else {
                    if (it->second.sink.overflow || msg->data.result == CURLE_FILESIZE_EXCEEDED)
                        r.error = "reply body over " + std::to_string(it->second.sink.limit) + " bytes";
                    else
                        r.error = PlainFailure(msg->data.result);
                    // The address may carry deployment values or query data, so neither it nor curl's own
                    // message (which names the host) is passed on.
                    Log::Warn(kTag, "request #" + std::to_string(it->second.id) + " failed: " + r.error);
                }
                ready.emplace_back(std::move(it->second.done), std::move(r));
                Curl().multi_remove_handle(multi_, easy);
                Curl().slist_free_all(it->second.headers);
                Curl().easy_cleanup(easy);
                transfers_.erase(it);
            }
        }
        for (auto& [done, response] : ready)
            if (done) done(response);
    }

    size_t Pending() const override { return transfers_.size() + failed_.size(); }

private:
    // The first request loads libcurl.
    bool Open() {
        if (multi_ == nullptr && !opened_) {
            opened_ = true;
            if (Curl().ok) multi_ = Curl().multi_init();
        }
        return multi_ != nullptr;
    }

    // The trusted certificates: the named PEM file, or the system's store. Null when they cannot be read
    // (curl then reads them itself and reports the failure on the request).
    X509_STORE* Store(const std::string& caFile) {
        auto it = stores_.find(caFile);
        if (it != stores_.end()) return it->second;
        const OpenSslApi& ssl = OpenSsl();
        X509_STORE* store = ssl.ok ? ssl.storeNew() : nullptr;
        const bool ok = store && (caFile.empty() ? ssl.storeSetDefaultPaths(store) == 1
                                                 : ssl.storeLoadFile(store, caFile.c_str()) == 1);
        if (!ok) {
            if (store != nullptr) ssl.storeFree(store);
            store = nullptr;
            Log::Warn(kTag, "cannot read the trusted certificates");
        }
        stores_[caFile] = store;
        return store;
    }
    static CURLcode UseStore(CURL*, void* sslCtx, void* store) {
        // Only a store made through OpenSsl() gets here, so its functions are loaded.
        OpenSsl().storeUpRef(static_cast<X509_STORE*>(store));
        OpenSsl().setCertStore(static_cast<SSL_CTX*>(sslCtx), static_cast<X509_STORE*>(store));
        return CURLE_OK;
    }

    struct Transfer {
        int id = 0;
        HttpCallback done;
        Sink sink;
        std::string failure;
        curl_slist* headers = nullptr;
    };
    CURLM* multi_ = nullptr;
    bool opened_ = false;
    std::map<CURL*, Transfer> transfers_;  // node-based: the body addresses stay put
    std::deque<Transfer> failed_;
    std::map<std::string, X509_STORE*> stores_;
    int nextId_ = 1;
};

}  // namespace

std::unique_ptr<IHttpClient> CreateCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

std::unique_ptr<IHttpClient> CreatePlatformHttpClient() { return CreateCurlHttpClient(); }

}  // namespace eng
