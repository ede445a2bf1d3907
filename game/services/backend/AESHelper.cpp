#include "game/services/backend/AESHelper.h"

#include "engine/platform/Crypto.h"
#include "game/services/Settings.h"

bool AESHelper::HasKeys() {
    return Settings::Get(SettingsKey::AesKey).size() == 16 && Settings::Get(SettingsKey::AesIv).size() == 16;
}

std::optional<std::string> AESHelper::EncryptBase64(std::string_view text) {
    if (!HasKeys()) return std::nullopt;
    const std::string key = Settings::Get(SettingsKey::AesKey);
    const std::string iv = Settings::Get(SettingsKey::AesIv);
    std::optional<std::string> cipher = eng::Crypto::AesCbcEncrypt(text, key, iv);
    if (!cipher) return std::nullopt;
    return eng::Crypto::Base64Encode(*cipher);
}

std::optional<std::string> AESHelper::Encrypt(std::string_view text) {
    std::optional<std::string> b64 = EncryptBase64(text);
    if (!b64) return std::nullopt;
    return eng::Crypto::UrlEncode(*b64);
}
