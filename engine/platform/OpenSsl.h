#pragma once
// The OpenSSL functions the engine calls (AES, Base64, SHA-256, random bytes, the HTTP client's certificate
// stores). On the desktop libcrypto and libssl (about 3.5 MB resident) are loaded with the first call rather
// than at start: most runs never encrypt, sign or reach a backend. The browser build calls its own subset.
#include <openssl/evp.h>
#include <openssl/rand.h>
#ifndef __EMSCRIPTEN__
#include <openssl/ssl.h>
#include <openssl/x509.h>
#endif

namespace eng {

struct OpenSslApi {
    decltype(&EVP_CIPHER_CTX_new) cipherCtxNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) cipherCtxFree = nullptr;
    decltype(&EVP_aes_128_cbc) aes128Cbc = nullptr;
    decltype(&EVP_CipherInit_ex) cipherInit = nullptr;
    decltype(&EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&EVP_CipherFinal_ex) cipherFinal = nullptr;
    decltype(&EVP_EncodeBlock) encodeBlock = nullptr;
    decltype(&EVP_DecodeBlock) decodeBlock = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&RAND_bytes) randBytes = nullptr;
#ifndef __EMSCRIPTEN__
    decltype(&X509_STORE_new) storeNew = nullptr;
    decltype(&X509_STORE_free) storeFree = nullptr;
    decltype(&X509_STORE_up_ref) storeUpRef = nullptr;
    decltype(&X509_STORE_set_default_paths) storeSetDefaultPaths = nullptr;
    decltype(&X509_STORE_load_file) storeLoadFile = nullptr;
    decltype(&SSL_CTX_set_cert_store) setCertStore = nullptr;
#endif
    bool ok = false;  // every function above was found; when false none may be called
};

// Loaded once, on the first call from any thread; a missing library is logged once.
const OpenSslApi& OpenSsl();

}  // namespace eng
