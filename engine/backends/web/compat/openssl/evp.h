#pragma once
// The OpenSSL calls of the encoding helpers, for the browser build: Base64 blocks and SHA-256 by hand
// (EvpCompat.cpp). There is no AES here: a cipher context cannot be made, so the AES helpers answer none
// and the backend client treats every envelope as broken (the web build runs without a backend).
#include <cstddef>

constexpr int EVP_MAX_MD_SIZE = 64;

struct EVP_CIPHER_CTX;
struct EVP_CIPHER;
struct EVP_MD;
struct ENGINE;

inline EVP_CIPHER_CTX* EVP_CIPHER_CTX_new() { return nullptr; }
inline void EVP_CIPHER_CTX_free(EVP_CIPHER_CTX*) {}
inline const EVP_CIPHER* EVP_aes_128_cbc() { return nullptr; }
inline int EVP_CipherInit_ex(EVP_CIPHER_CTX*, const EVP_CIPHER*, ENGINE*, const unsigned char*, const unsigned char*,
                             int) {
    return 0;
}
inline int EVP_CipherUpdate(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int) { return 0; }
inline int EVP_CipherFinal_ex(EVP_CIPHER_CTX*, unsigned char*, int*) { return 0; }

// As OpenSSL: `out` gets the text and a NUL; answers its length.
int EVP_EncodeBlock(unsigned char* out, const unsigned char* in, int n);
// As OpenSSL: answers the decoded length counting the bytes that padding stands for, or -1.
int EVP_DecodeBlock(unsigned char* out, const unsigned char* in, int n);

const EVP_MD* EVP_sha256();
int EVP_Digest(const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type, ENGINE*);
