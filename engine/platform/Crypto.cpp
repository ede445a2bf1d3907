#include "engine/platform/Crypto.h"

#include "engine/platform/OpenSsl.h"

#include <memory>

namespace eng {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Aes(bool encrypt, std::string_view in, std::string_view key, std::string_view iv) {
    if (key.size() != 16 || iv.size() != 16) return std::nullopt;
    if (!encrypt && (in.empty() || in.size() % 16 != 0)) return std::nullopt;
    const OpenSslApi& ssl = OpenSsl();
    if (!ssl.ok) return std::nullopt;
    CipherCtx ctx(ssl.cipherCtxNew(), ssl.cipherCtxFree);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
    if (ssl.cipherInit(ctx.get(), ssl.aes128Cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) return std::nullopt;
    std::string out(in.size() + 16, '\0');
    int len = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (ssl.cipherUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char*>(in.data()), int(in.size())) != 1)
        return std::nullopt;
    if (ssl.cipherFinal(ctx.get(), o + len, &tail) != 1) return std::nullopt;  // bad padding
    out.resize(size_t(len + tail));
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> Crypto::AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return Aes(true, plain, key, iv);
}

std::optional<std::string> Crypto::AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return Aes(false, cipher, key, iv);
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    const OpenSslApi& ssl = OpenSsl();
    if (!ssl.ok) return {};
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = ssl.encodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::string Crypto::Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const OpenSslApi& ssl = OpenSsl();
    if (!ssl.ok || ssl.digest(bytes.data(), bytes.size(), digest, &length, ssl.sha256(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size_t(length) * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xf];
    }
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;  // padding only in the last two places
            ++pad;
        } else if (!alpha || pad > 0) {
            return std::nullopt;
        }
    }
    const OpenSslApi& ssl = OpenSsl();
    if (!ssl.ok) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = ssl.decodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0 || size_t(n) < pad) return std::nullopt;
    out.resize(size_t(n) - pad);
    return out;
}

std::string Crypto::UrlEncode(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> Crypto::UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace eng
