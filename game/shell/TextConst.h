#pragma once
// Fixed English texts shared by several screens. Those a screen shows are also keys of the language
// table, so screens show them through the translation lookup; the feedback mail stays English.
#include <cstdint>
#include <string>
#include <string_view>

struct TextConst {
    // Title and content of the notice every reward-video feature shows when no video is available.
    static constexpr std::string_view VIDEO_NOT_READY_TITLE = "Umm...";
    static constexpr std::string_view VIDEO_NOT_READY = "Sorry, the video is not ready, please try again later.";
    // The notice shown once when the player's progress cannot be written to the device.
    static constexpr std::string_view SAVE_FAILED_TITLE = "Umm...";
    static constexpr std::string_view SAVE_FAILED = "Your progress cannot be saved on this device right now.";
    static constexpr std::string_view FEED_BACK_SUBJECT = "【Finmerry Android】Feedback";
    // The feedback mail's body: {0} the token, {1} the app version, {2} the local time. The mail adds a
    // line break after it.
    static constexpr std::string_view FEED_BACK_BODY =
        "You can describe your issues or share your ideas with us. And we collect the following data to help us "
        "solve the issue for you more quickly（Token: {0}，Version: {1}, Timestamp: {2}).";
    // What this platform reports as the token.
    static constexpr std::string_view FEED_BACK_TOKEN = "not support this platform.";

    // The mail subject, untranslated so that the inbox can sort on it.
    static std::string GetFeedbackSubject();
    // The body, filled in and in English like the subject, ending with a line break; the time is the
    // wall clock's.
    static std::string GetFeedbackBody(std::string_view version);
    static std::string GetFeedbackBody(std::string_view version, int64_t epochMs);

    // Local time as "yyyy-MM-ddTHH:mm:sszzz", e.g. "2020-06-12T09:30:05+08:00".
    static std::string FormatLocalTimestamp(int64_t epochMs);
};
