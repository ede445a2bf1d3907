#include "game/shell/web/PhoneUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/Crypto.h"
#include "game/services/Settings.h"
#include "game/shell/LanguageSelect.h"

std::string PhoneUtils::GetPhoneH5(std::string_view source) {
    const std::string base = Settings::Get(SettingsKey::PhoneH5);
    if (base.empty()) return {};
    const std::string lang(LanguageSelect::NameOf(LanguageSelect::Current()));
    const std::string url = base + (base.find('?') == std::string::npos ? "?" : "&") +
                            "source=" + eng::Crypto::UrlEncode(source) + "&lang=" + eng::Crypto::UrlEncode(lang);
    // The page address is a deployment value: only the part we add goes to the log.
    eng::Log::Info("PhoneUtils", "phone_h5:<phone page>?source=" + eng::Crypto::UrlEncode(source) +
                                     "&lang=" + eng::Crypto::UrlEncode(lang));
    return url;
}
