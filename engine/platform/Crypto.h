#pragma once
// Small encoding helpers: AES-128-CBC with PKCS7 padding, Base64 and URL percent-encoding for the backend
// client, SHA-256 for the checksums of save files. Keys and IVs are the caller's secrets; nothing here
// logs them or the data.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Crypto {
public:
    // Key and IV must be exactly 16 bytes; none otherwise (and for a wrong key or broken padding on decrypt).
    static std::optional<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
    static std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);

    // Standard alphabet with '=' padding.
    static std::string Base64Encode(std::string_view bytes);
    // Strict: none for characters outside the alphabet, bad padding or a length not a multiple of 4.
    static std::optional<std::string> Base64Decode(std::string_view text);

    // SHA-256 of the bytes as 64 lowercase hex digits.
    static std::string Sha256Hex(std::string_view bytes);

    // Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - _ . ~ (spaces become %20).
    static std::string UrlEncode(std::string_view text);
    // Decodes %XX and '+' (as space); none for a broken escape.
    static std::optional<std::string> UrlDecode(std::string_view text);
};

}  // namespace eng
