#pragma once
// Hands a text or a saved card to the platform's share sheet. On a desktop with a window the folder that
// holds the shared picture is opened too, so the player can pick it up.
#include <string>
#include <string_view>

class Share {
public:
    static inline std::string SHARE_URL;
    static inline std::string PROMOTION_SHARE_URL;

    // Shares a text (a link); on the desktop it is written to "share.txt" in the share folder.
    static void NativeShare(const std::string& text);
    // The city as share links name it: "Shanghai" -> "shanghai".
    static std::string CityCode(std::string_view cityName);
    // Answers the shared copy's path, empty when the file could not be read or handed on.
    static std::string NativeShareImg(const std::string& path);
};
