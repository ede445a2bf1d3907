#pragma once
// The phone-lottery page's address for a source ("entrance", "check", "local_noti", ...).
#include <string>
#include <string_view>

class PhoneUtils {
public:
    // phone_h5 + "?source=" + source + "&lang=" + the system language name, both percent-encoded;
    // empty when no page address is set.
    static std::string GetPhoneH5(std::string_view source);
};
