#pragma once
// Hands a text or a saved card to the platform's share sheet. On a desktop with a window the folder that
// holds the shared picture is opened too, so the player can pick it up.
#include <string>

class Share {
public:
    static inline std::string SHARE_URL;
    static inline std::string PROMOTION_SHARE_URL;

    static void NativeShare(const std::string& text);
    // Answers the shared copy's path, empty when the file could not be read or handed on.
    static std::string NativeShareImg(const std::string& path);
};
