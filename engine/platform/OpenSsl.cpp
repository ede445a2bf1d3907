#include "engine/platform/OpenSsl.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <string>
#include <type_traits>

#include "engine/base/Log.h"

namespace eng {
namespace {

#ifdef __EMSCRIPTEN__
OpenSslApi Load() {
    OpenSslApi api;
    api.cipherCtxNew = &EVP_CIPHER_CTX_new;
    api.cipherCtxFree = &EVP_CIPHER_CTX_free;
    api.aes128Cbc = &EVP_aes_128_cbc;
    api.cipherInit = &EVP_CipherInit_ex;
    api.cipherUpdate = &EVP_CipherUpdate;
    api.cipherFinal = &EVP_CipherFinal_ex;
    api.encodeBlock = &EVP_EncodeBlock;
    api.decodeBlock = &EVP_DecodeBlock;
    api.sha256 = &EVP_sha256;
    api.digest = &EVP_Digest;
    api.randBytes = &RAND_bytes;
    api.ok = true;
    return api;
}
#else
constexpr const char* kTag = "OpenSsl";

void* Open(const char* name) {
    void* lib = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        const char* why = dlerror();
        Log::Error(kTag, std::string("cannot load ") + name + ": " + (why ? why : "unknown error"));
    }
    return lib;
}

OpenSslApi Load() {
    OpenSslApi api;
    void* crypto = Open("libcrypto.so.3");
    void* ssl = crypto ? Open("libssl.so.3") : nullptr;
    if (ssl == nullptr) return api;
    bool all = true;
    auto find = [&](void* lib, auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        all = all && fn != nullptr;
    };
    find(crypto, api.cipherCtxNew, "EVP_CIPHER_CTX_new");
    find(crypto, api.cipherCtxFree, "EVP_CIPHER_CTX_free");
    find(crypto, api.aes128Cbc, "EVP_aes_128_cbc");
    find(crypto, api.cipherInit, "EVP_CipherInit_ex");
    find(crypto, api.cipherUpdate, "EVP_CipherUpdate");
    find(crypto, api.cipherFinal, "EVP_CipherFinal_ex");
    find(crypto, api.encodeBlock, "EVP_EncodeBlock");
    find(crypto, api.decodeBlock, "EVP_DecodeBlock");
    find(crypto, api.sha256, "EVP_sha256");
    find(crypto, api.digest, "EVP_Digest");
    find(crypto, api.randBytes, "RAND_bytes");
    find(crypto, api.storeNew, "X509_STORE_new");
    find(crypto, api.storeFree, "X509_STORE_free");
    find(crypto, api.storeUpRef, "X509_STORE_up_ref");
    find(crypto, api.storeSetDefaultPaths, "X509_STORE_set_default_paths");
    find(crypto, api.storeLoadFile, "X509_STORE_load_file");
    find(ssl, api.setCertStore, "SSL_CTX_set_cert_store");
    if (!all) Log::Error(kTag, "the OpenSSL found lacks functions the game needs");
    api.ok = all;
    return api;
}
#endif

}  // namespace

const OpenSslApi& OpenSsl() {
    static const OpenSslApi api = Load();
    return api;
}

}  // namespace eng
