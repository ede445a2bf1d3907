#pragma once
// The encrypted query value shared with the backend and the promotion page's signing: UTF-8 text,
// AES-128-CBC with PKCS7 padding under the key and IV settings, Base64, then URL-encoded.
#include <optional>
#include <string>
#include <string_view>

class AESHelper {
public:
    // None when the key or IV setting is not 16 bytes (nothing may then be sent).
    static std::optional<std::string> Encrypt(std::string_view text);
    // The Base64 text before URL encoding (the promotion page gets this form inside a script string).
    static std::optional<std::string> EncryptBase64(std::string_view text);
    static bool HasKeys();
};
